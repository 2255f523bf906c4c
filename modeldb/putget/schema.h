// Put/get layer PG: the model's record kinds on top of the database engine.
// This header holds what every put/get family shares: the type numbers and
// field offsets of every record kind (the record layout table), the eight
// program switches S0..S7 that make some kinds and fields exist only for
// some calling programs, the status check, the message catalogue, the
// library identification and the type definition of a super element.
//
// Invariants:
//  - Every put/get routine reaches a field of a computed layout only through
//    the offsets of the layout table, which NCMINI fills from the caller's
//    program identifier and the widths R (words per real), P (words per
//    pointer) and C (characters per word). The table is not stored in the
//    model file: a file must be reopened by the program table that made it.
//  - Every routine works in the current directory of the engine: the
//    current super element's (modelfile.h), or the main directory when none
//    is current.
//
// Statuses: 0 success; the engine's own negative codes and positive
// input/output statuses as PGSTAT lets them through (only -12, "directory
// page full", and positive ones come back); and the expected conditions of
// the put/get layer from -1000 to -2000 below.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeldb/putget/node_memo.h"

namespace blm {

// --- statuses of the put/get layer -------------------------------------------

inline constexpr std::int32_t kPgNodeInUse = -1000;          // DELNOD: elements use it
inline constexpr std::int32_t kPgDuplicateElement = -1001;   // NEWELB
inline constexpr std::int32_t kPgDuplicateNode = -1020;      // NEWNOD, NEWNDN
inline constexpr std::int32_t kPgDuplicateBoundary = -1050;  // NEWBND
inline constexpr std::int32_t kPgDuplicateTransformation = -1060;
inline constexpr std::int32_t kPgDuplicateSection = -1070;
inline constexpr std::int32_t kPgDuplicateEccentricity = -1080;
inline constexpr std::int32_t kPgDuplicateMaterial = -1090;
inline constexpr std::int32_t kPgDuplicateHinge = -1100;
// A text to be stored holds a character outside 7-bit ASCII; nothing stored.
inline constexpr std::int32_t kPgNot7Bit = -1110;
// NEWDEP: a degree of freedom outside 1..6; nothing created or written.
inline constexpr std::int32_t kPgBadDof = -1120;
// NPGFIL: not a model file of this layer (or of an unknown format).
inline constexpr std::int32_t kPgNotModelFile = -2000;

inline constexpr std::int32_t kPgFormatWord = 830903;

// --- data type numbers ---------------------------------------------------------

inline constexpr std::int32_t kTypeBsplinePoints = 2;
inline constexpr std::int32_t kTypeBsplineCurve1 = 3;
inline constexpr std::int32_t kTypeBsplineCurve2 = 4;
inline constexpr std::int32_t kTypeNode = 10;
inline constexpr std::int32_t kTypeNodeIndex = 11;
inline constexpr std::int32_t kTypeNodeCompanion = 12;
inline constexpr std::int32_t kTypeNodeLink = 13;
inline constexpr std::int32_t kTypeCoordTree = 14;
inline constexpr std::int32_t kTypeElement = 20;
inline constexpr std::int32_t kTypeElementAttr = 21;
inline constexpr std::int32_t kTypeSection = 30;
inline constexpr std::int32_t kTypeMaterial = 40;
inline constexpr std::int32_t kTypeBoundary = 50;
inline constexpr std::int32_t kTypeDependency = 60;
inline constexpr std::int32_t kTypeIeq = 61;
inline constexpr std::int32_t kTypeTransformation = 70;
inline constexpr std::int32_t kTypeEccentricity = 80;
inline constexpr std::int32_t kTypeHinge = 90;
inline constexpr std::int32_t kTypeLoadCase = 110;
inline constexpr std::int32_t kTypeLoadHead = 111;
inline constexpr std::int32_t kTypeLoadIndex = 112;
inline constexpr std::int32_t kTypeLoad = 113;
inline constexpr std::int32_t kTypeSet = 170;
inline constexpr std::int32_t kTypeSetMembers = 171;
inline constexpr std::int32_t kTypeName = 190;
inline constexpr std::int32_t kTypeNameTree = 191;
inline constexpr std::int32_t kTypeDescription = 192;
inline constexpr std::int32_t kTypeSeq = 200;
inline constexpr std::int32_t kTypeArray = 230;
inline constexpr std::int32_t kTypeInitialCondition = 250;
inline constexpr std::int32_t kTypeSandwich = 390;
inline constexpr std::int32_t kTypeSandwichTree = 391;
inline constexpr std::int32_t kTypeConcept = 700;
inline constexpr std::int32_t kTypeSca = 701;
inline constexpr std::int32_t kTypeSuperElement = 1000;
inline constexpr std::int32_t kTypeActualSuperElement = 1010;
inline constexpr std::int32_t kTypeFileHeader = 1020;
inline constexpr std::int32_t kTypeAuxiliary = 1030;

// --- record layout table -------------------------------------------------------
// Offsets are word offsets from a record's first data word; -1 marks a field
// that the current layout does not have.

struct NodeLayout {
  std::int32_t length = 0;
  std::int32_t index_entry = 0, internal = 0, coords = 0;
  std::int32_t extra_groups = -1;  // S3: two 2-real groups
  std::int32_t link2 = 0, link135 = 0, link136 = 0, link3 = 0, link52 = 0, link53 = 0;
  std::int32_t link120 = -1, link121 = -1, link122 = -1, link123 = -1;
  std::int32_t value220 = -1;               // S4
  std::int32_t s6_int = -1, s6_ptr = -1;    // S6
  std::int32_t pair = -1;                   // S7: two pointers
  std::int32_t link55 = -1, link56 = -1, link4 = -1;  // absent with S4
  std::int32_t tag = 0, companion = 0, link_list = 0, link_count = 0, link124 = 0;
  bool has_index = false;   // S5: node index (type 11)
  bool coord_tree = false;  // upkeep of the coordinate tree; cleared by NCMNOD
  // Node-index entry data words (AVL data), companion and link records.
  std::int32_t entry_next = 0, entry_second = 0, entry_node = 0, entry_words = 0;
  std::int32_t companion_length = 0;
  std::int32_t link_next = 0, link_prev = 0, link_element = 0, link_length = 0;
};

struct ElementLayout {
  std::int32_t fixed = 0;  // F: length of the fixed part
  std::int32_t limit = 10000000;  // element-number limit L
  std::int32_t kind = 0, internal = 0, nnod = 0, attr_list = 0, link6 = 0, tag = 0;
  std::int32_t external = 0, eltype = 0, value211 = 0;
  std::int32_t kind1_transform = 0, kind1_end = 0;
  std::int32_t material = 0, link138 = 0, transformation = 0, link31 = 0;
  std::int32_t link54 = 0, link57 = 0, link58 = 0, link76 = 0;
  std::int32_t s6_int = -1, s6_ptr = -1;
  std::int32_t end_ptr = -1, end_a = -1, end_b = -1;  // S7: first of two each
  // Element attribute record (type 21).
  std::int32_t attr_code = 0, attr_next = 0, attr_nodes = 0;
};

struct SectionLayout {
  std::int32_t number = 0, kind = 0, extra = 0, link114 = 0, link115 = 0, count = 0, values = 0;
};
struct MaterialLayout {
  std::int32_t number = 0, kind = 0, link114 = 0, link115 = 0, link116 = 0, link3 = 0;
  std::int32_t shared = 0, shared_tag = 0, count = 0, values = 0;
};
struct BoundaryLayout {
  std::int32_t number = 0, link = 0, codes = 0, pointer = 0, length = 0;
};
struct TransformationLayout {
  std::int32_t number = 0, link114 = 0, link115 = 0, kind = 0, extra = 0, values = 0, length = 0;
};
struct EccentricityLayout {
  std::int32_t number = 0, kind = 0, pointer1 = 0, pointer2 = 0, values = 0, length = 0;
};
struct HingeLayout {
  std::int32_t number = 0, int1 = 0, int2 = 0, pointer = 0, values = 0, length = 0;
};
struct LoadLayout {
  // Load case (110): number, attribute, then 26 pointers from heads.
  std::int32_t case_number = 0, case_attr = 0, case_heads = 0, case_length = 0;
  // Load head (111).
  std::int32_t head_kind = 0, head_nidx = 0, head_case = 0, head_next_kind = 0,
               head_prev_kind = 0, head_next_owner = 0, head_prev_owner = 0, head_owner = 0,
               head_first = 0, head_length = 0;
  // Load (113).
  std::int32_t load_case = 0, load_head = 0, load_node = 0, load_next = 0, load_prev = 0,
               load_int = 0, load_ptr1 = 0, load_ptr2 = 0, load_ni = 0, load_int2 = 0,
               load_nr = 0, load_values = 0;
};
struct AdminLayout {
  // Super-element record (1000).
  std::int32_t se_type = 0, se_instance = 0, se_directory = 0, se_groups = 0, se_int = 0,
               se_length = 0;
  // Actual-super-element record (1010).
  std::int32_t asu_back = 0, asu_first = 0, asu_next = 0, asu_type = 0, asu_instance = 0,
               asu_position = 0, asu_height = 0, asu_value = 0, asu_tag = 0, asu_reals = 0,
               asu_length = 0;
  // File header record (1020).
  std::int32_t hdr_format = 0, hdr_version = 0, hdr_owner = 0, hdr_ni = 0, hdr_nr = 0,
               hdr_ints = 0, hdr_reals = 0, hdr_length = 0;
  // Auxiliary administrative record (1030).
  std::int32_t aux_number = 0, aux_directory = 0, aux_length = 0;
};
// Auxiliary records (read only; no routine of this system makes them). The
// type number is that of the layout; a directory without that type has none.
struct AuxRecordLayout {
  std::int32_t type = 1040;
  std::int32_t id = 0, group1 = 1, group2_ints = 4, group2_reals = 6, group3_int = 9,
               group3_real = 10, group3_pair1 = 11, group3_pair2 = 13, group3_ptrs = 15,
               group4 = 19, load_head = 21, length = 22;
};

// One open set (sets.h).
struct SetSlot {
  std::int32_t set = -1;
  std::int32_t types = 0;       // number of member types
  std::int32_t table = -1;      // root of the member-type table
  std::int32_t array_slot = 0;  // virtual-array slot of the table (0: closed)
  // Selected member type (0: none) and its entries.
  std::int32_t selected = 0;
  std::int32_t dtype = 0, isutp = -1, isuin = -1, count = 0, mode = -1, serial = 0,
               tree = -1;
  // Reading state of GNXSEL.
  std::int32_t current = 1, last_key = 1, position = 1;
};

// The library's one state block.
struct PutGetState {
  // Program switches S0..S7 and the program name of the layout (20 chars).
  std::array<bool, 8> sw{};
  std::string program = std::string(20, ' ');
  std::int32_t version = 66001, ni_slots = 100, nr_slots = 100;
  std::int32_t r = 1, p = 1, c = 4;
  NodeLayout node;
  ElementLayout element;
  SectionLayout section;
  MaterialLayout material;
  BoundaryLayout boundary;
  TransformationLayout transformation;
  EccentricityLayout eccentricity;
  HingeLayout hinge;
  LoadLayout load;
  AdminLayout admin;
  AuxRecordLayout aux_record;

  // Model file (NPGFIL) and the directory the layer made current last.
  std::int32_t unit = -1, backup = -1;
  std::int32_t current_dir = -1;
  // Directories of the open file whose types were checked (CURSEL).
  std::vector<std::int32_t> checked_dirs;
  // Current super element: its directory record, its super-element record,
  // a third word (cleared on every selection), its two numbers.
  std::int32_t se_directory = -1, se_record = -1, se_third = -1;
  std::int32_t se_type = -1, se_instance = -1;
  // Current auxiliary data set: its directory and administrative record.
  std::int32_t aux_directory = -1, aux_admin = -1;

  // Open sets.
  std::array<SetSlot, 3> sets{};

  // Last load of each load-index entry (head or index node), by current
  // directory and entry pointer, so that NEWLOD appends without walking.
  // Kept by NEWLOD and DELLOD; cleared whenever files or directories change.
  std::unordered_map<std::uint64_t, std::int32_t> load_tail;
  // Node-index entry of each identification (0, 0, n) found or made, by
  // current directory and n, so that a node is found by number without a
  // tree search. Kept by the node routines; cleared with the above.
  pg::NodeEntryMemo node_entry;
  // Directories whose loads were walked whole and found sound; the load
  // routines keep them so afterwards. Cleared with the above.
  std::vector<std::int32_t> loads_checked;
  // The same for the names of concepts.
  std::vector<std::int32_t> concepts_checked;
  // Sets checked whole, by current directory and set pointer (sets.cpp);
  // cleared with the above.
  std::unordered_set<std::uint64_t> sets_checked;

  // Last message number put by SPGMSG.
  std::int32_t last_message = 0;
};

PutGetState& putget_state();
inline const PutGetState& pg_layout() { return putget_state(); }

// --- set-up ------------------------------------------------------------------

// Set-up of the whole layer for one calling program: switches (SPGSWT), the
// program name, no current super element, version, slot counts, widths, the
// administrative layouts, then every layout routine below. Resets the
// library's state (open sets, caches) as well.
void NCMINI(std::string_view program, std::int32_t version, std::int32_t ni_slots,
            std::int32_t nr_slots, std::int32_t r, std::int32_t p, std::int32_t c);
// Program switches from the identifier (blank-padded compare); an unknown
// identifier is message -103 and a system error SPGSWT.
void SPGSWT(std::string_view program);

// Layout routines, each for its record kinds. The fixed-layout ones
// (NCMDEP, NCMSEQ, NCMICO, NCMSET, NCMARR, NCMSCO, NCMSCA) accept only
// R = P = 1 (message -301 and a system error otherwise).
void NCMBND(std::string_view program, std::int32_t r, std::int32_t p);
void NCMDEP(std::string_view program, std::int32_t r, std::int32_t p);
void NCMECC(std::string_view program, std::int32_t r, std::int32_t p);
void NCMEL(std::string_view program, std::int32_t r, std::int32_t p, std::int32_t limit);
void NCMHNG(std::string_view program, std::int32_t r, std::int32_t p);
void NCMLOD(std::string_view program, std::int32_t r, std::int32_t p);
void NCMMAT(std::string_view program, std::int32_t r, std::int32_t p);
void NCMNOD(std::string_view program, std::int32_t r, std::int32_t p);
void NCMSCT(std::string_view program, std::int32_t r, std::int32_t p);
void NCMTRN(std::string_view program, std::int32_t r, std::int32_t p);
void NCMSEQ(std::string_view program, std::int32_t r, std::int32_t p);
void NCMICO(std::string_view program, std::int32_t r, std::int32_t p);
void NCMSET(std::string_view program, std::int32_t r, std::int32_t p);
void NCMARR(std::string_view program, std::int32_t r, std::int32_t p);
void NCMSCO(std::string_view program, std::int32_t r, std::int32_t p);
void NCMSCA(std::string_view program, std::int32_t r, std::int32_t p);

// --- type definition -----------------------------------------------------------

// Defines every model data type in the current directory (create when
// absent, check when present), stopping at the first non-zero status;
// -12 and positive statuses come back, other failures are system errors.
void DEFTYP(std::int32_t& status);

// The definers DEFTYP calls, in its order; NAME is the program name.
void NTPBND(std::string_view name, std::int32_t& status);
void NTPDEP(std::string_view name, std::int32_t& status);
void NTPECC(std::string_view name, std::int32_t& status);
void NTPEL(std::string_view name, std::int32_t& status);
void NTPHNG(std::string_view name, std::int32_t& status);
void NTPLOD(std::string_view name, std::int32_t& status);
void NTPMAT(std::string_view name, std::int32_t& status);
void NTPNOD(std::string_view name, std::int32_t& status);
void NTPSCT(std::string_view name, std::int32_t& status);
void NTPTRN(std::string_view name, std::int32_t& status);
void NTPSEQ(std::string_view name, std::int32_t& status);
void NTPICO(std::string_view name, std::int32_t& status);
void NTPGSW(std::int32_t& status);
void NTPSET(std::string_view name, std::int32_t& status);
void NTPNAM(std::string_view name, std::int32_t& status);
void NTPARR(std::string_view name, std::int32_t type, std::int32_t& status);
void NTPSCO(std::string_view name, std::int32_t& status);
void NTPSCA(std::string_view name, std::int32_t& status);
void NTPDES(std::string_view name, std::int32_t& status);
void NTPIEQ(std::string_view name, std::int32_t& status);

// The B-spline library (a higher layer) defines its curve and point types
// through this seam; until it installs its own, the defaults define types
// 3 and 4 (the second only when the first succeeded) and type 2, each with
// a length and a self-pointer word and no keys.
struct BsplineTypeSeam {
  void (*NTPBSC)(std::string_view name, std::int32_t& status) = nullptr;
  void (*NTPBSP)(std::string_view name, std::int32_t& status) = nullptr;
};
void install_bspline_type_seam(const BsplineTypeSeam& hooks);
const BsplineTypeSeam& bspline_type_seam();
void reset_bspline_type_seam();

// --- status check, messages, identification ------------------------------------

// A status below 0 other than -12 is a system error naming ROUTINE, except
// a directory the file names that is none (-4, -5, -38, -39, -40): the
// file is damaged. 0, -12 and positive statuses return.
void PGSTAT(std::int32_t status, std::string_view routine);

// Puts the lines of message N of the catalogue into the message buffer.
void SPGMSG(std::int32_t n);

// "PG", "KUVRA PUT/GET library", "7.4-01", blank, blank, " 9-SEP-2005".
void PGIDNT(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

}  // namespace blm
