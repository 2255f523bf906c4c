// Node renumbering for the solver: new internal node numbers that keep the
// stiffness matrix narrow (small bandwidth) or short (small profile).
//
// RENOPT works on the current super element of the model; GPSKCA is the
// pure graph reordering it runs. Both work only in the integer arrays the
// caller hands them and take no other memory.
//
// Bandwidth and profile of a numbering p: for every node i that has
// neighbours, b(i) = max(0, max over its neighbours j of p(i) - p(j));
// the bandwidth is the largest b(i), the profile the sum of all b(i).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Renumbers the nodes of the current super element. CRITERION 0 bandwidth,
// 1 profile. RESULT gets, for as many words as NRES reaches: 1 node count,
// 2 largest degree, 3 work words used, 4 the reordering's error, 5 its space
// figure, 9 zero, 11 accepted reorderings (0 or 1), 13 the fill factor; the
// other words are left alone. PRINT non-zero reports the outcome through the
// message buffer. WORK: LENGTH integer words (renumber_work_length() is
// always enough). The nodes get the chain-order numbers 1..N first; a
// reordering is stored only when it is better under the criterion. STATUS:
// 0 success (also when no better numbering was found), -1 work space too
// small for the neighbour lists, -2 a node has more neighbours than its slot
// holds, -3 work space too small after compaction, -4 reordering short of
// space, -5 reordering input error, -6 model database failure, -7 fill
// factor above 100 percent.
void RENOPT(std::int32_t criterion, std::int32_t nres, std::span<std::int32_t> result,
            std::int32_t print, std::int32_t length, std::span<std::int32_t> work,
            std::int32_t& band_before, std::int32_t& band_after, std::int32_t& profile_before,
            std::int32_t& profile_after, std::int32_t& status);

// The work words RENOPT needs for the current super element, whatever its
// size: 4N + 2, one list entry for each ordered pair of nodes of every
// element (at most N (N - 1)), and 6N + 3 for the reordering.
std::int64_t renumber_work_length();

// Reorders the N-node graph given by DEGREE, RSTART (1-based start of each
// node's neighbours in CONNEC) and CONNEC (1-based node numbers, each edge in
// both lists) for a small bandwidth (OPTPRO 0, Gibbs-Poole-Stockmeyer) or a
// small profile (OPTPRO non-zero, Gibbs-King).
//
// PERMUT: in, a numbering that competes with the computed one; out, the
// chosen numbering (entry i the new number of node i). WORK: WRKLEN words;
// on success its first N words hold the nodes in their new order and the
// next N the new number of each node. BANDWD, PROFIL: of the chosen
// numbering, -1 after an error. ERROR 0 or a code (1 negative degree;
// 2..99 an inconsistent graph; 101..160 short of work space). SPACE: on
// success the most work words used; after a space error the further words
// needed (an estimate); otherwise -1. DEGREE is used for marks during the
// run and is as it was on return, also after an error.
void GPSKCA(std::int32_t n, std::span<std::int32_t> degree, std::span<const std::int32_t> rstart,
            std::span<const std::int32_t> connec, std::int32_t optpro, std::int32_t wrklen,
            std::span<std::int32_t> permut, std::span<std::int32_t> work, std::int32_t& bandwd,
            std::int32_t& profil, std::int32_t& error, std::int32_t& space);

}  // namespace blm
