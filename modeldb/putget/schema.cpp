// Put/get schema: the program switches, the record layout table computed
// from the widths R (words per real) and P (words per pointer), the type
// definition of a super element's directory, the status check, the message
// catalogue and the library identification.
//
// The layout table is the only place that knows where a field lies; the
// offsets below follow the layout tables of the record kinds, and with
// R = P = 1 and this program's switches (S1, S2, S5, S7) a node record is
// 21 words, the fixed part of an element 23 words and the file header 212.
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/internal.h"
#include "modeldb/putget/schema.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// One state for the whole process. NCMINI fills it, the NTP routines read its switches, and other
// sources reach it through putget_state.
PutGetState g_state;

// --- program table -----------------------------------------------------------

struct ProgramRow {
  std::string_view id;
  // In this file switch 0 asks for the coordinate tree, 1 for node companions, 2 for node links, 3
  // for four more reals in a node, 4 for another set of node links, 5 for the node index, and 6
  // and 7 for extra words in nodes and elements.
  std::array<bool, 8> sw;
};

// A program must have a row here to be set up. Changing a switch in a row moves offsets in the
// node or element records or changes which types are defined, so model files already written with
// the old row would be read wrongly.
constexpr ProgramRow kPrograms[] = {
    {"QY5046", {true, false, true, false, false, true, false, false}},
    {"QY5048", {false, true, true, false, false, true, false, true}},
    {"BELMOKAR", {false, true, true, false, false, true, false, true}},
    {"TIRVAL", {true, true, true, false, false, true, true, false}},
    {"VIRKO", {true, true, true, true, true, true, false, false}},
    {"VOSTRANIK", {false, false, true, false, false, true, false, false}},
};

// Guards the record kinds that have no layout computed here and are only supported with one word
// per real and per pointer. Since NCMINI passes its widths through these checks, a full set-up
// needs r = p = 1.
void require_unit_widths(std::int32_t r, std::int32_t p, std::string_view routine) {
  if (r != 1 || p != 1) pg::fatal(-301, routine);
}

// --- message catalogue -------------------------------------------------------

struct Message {
  std::int32_t number;
  // Each line is posted as it stands. Its $ fields are filled afterwards by the caller of SPGMSG,
  // in the order in which they appear.
  std::vector<std::string_view> lines;
};

// Built at the first call and kept until the process ends. The numbers must be unique, because
// SPGMSG stops at the first match.
const std::vector<Message>& catalogue() {
  static const std::vector<Message> kMessages = {
      {-1, {"NODEXT ALLREADY EXISTS IN PERMUTATION TREE"}},
      {-3, {"$$$$$$ = $$$$$$$$$$$ <  $$$$$$ = $$$$$$$$$$$"}},
      {-4, {"ILLEGAL SIZE OF DATA INSTANCE, NSIZE = $$$$$$"}},
      {-5, {"ILLEGAL VALUE OF IIP =$$$$$$, OR MIP =$$$$$$"}},
      {-6, {"ILLEGAL VALUE OF IIA =$$$$$$, OR MIA =$$$$$$"}},
      {-7, {"ILLEGAL VALUE OF IRA =$$$$$$, OR MRA =$$$$$$"}},
      {-8, {"LENGHT OF $$$$$$ TO LONG ,N=$$$$, M=$$$$"}},
      {-9, {"PREVIOUS LENGTH OF $$$$$$ <> NEW, N=$$$$,M=$$$$"}},
      {-10, {"UNKOWN SIZE OF DATA INSTANCE"}},
      {-11, {"DATA INSTANCE TYPE <> NEW IN PUT"}},
      {-12, {"ILLEGAL VALUE OF $$$$$$ = $$$$$$$$$$"}},
      {-13, {"NO ROOT OF EXSISTING TREE"}},
      {-14, {"DATA INSTANCE NOT FOUND"}},
      {-15, {"$$$$$$ = $$$$$$$$$$$ <> $$$$$$ = $$$$$$$$$$$"}},
      {-16, {"ILLEGAL COMBINATION OF ITOPT,IPEL,IPTRN"}},
      {-17, {"THERE EXIST A LOAD HEAD FOR GRAVITY LOAD KIND"}},
      {-18, {"THERE EXIST A NODE IN THE TREE WITH SAME KEY"}},
      {-19, {"Distance generating not possible.", " Switch for this program not set."}},
      {-20, {"Node triplet generating not possible.", " Switch for this program not set."}},
      {-21, {"ILLEGAL VALUE OF $$$$$$$$ = $$$$$$$$"}},
      {-101, {"SUPER ELEMENT DONOT EXIST", "ISUTP = $$$$$$$$ , ISUIN = $$$$$$$$"}},
      {-102, {"SUPER ELEMENT ALREADY EXISTS", "ISUTP = $$$$$$$$ , ISUIN = $$$$$$$$"}},
      {-103, {"UNKNOWN PROGRAM = $$$$$$$$$$$$"}},
      {-104,
       {"ERROR WHEN INITIALIZING NEW FILE - ", "ILLEGAL DIRECTOTY POINTER FOR ADMINISTRATION",
        "DIRECTORY, IPADR = $$$$$$$$"}},
      {-105,
       {"ERROR WHEN INITIALIZING NEW SUPER ELEMENT -",
        "ILLEGAL DIRECTOTY POINTER, IPADR = $$$$$$$$"}},
      {-106,
       {"PARENT OF NEW ACTUAL SUPER ELEMENT IS ", "INCLUDED MORE THAN ONCE PLACE",
        "PISUTP = $$$$$$$$"}},
      {-107, {"ILLEGAL TO DELETE ROOT OF ASU TREE"}},
      {-108, {"INCONSISTENCY IN ACTUAL SUPER ELEMENT TREE", "IPASU = $$$$$$$$"}},
      {-109,
       {"ILLEGAL TO DELETE PROTOTYPE OF SUPER ELEMENT",
        "WHEN ACTUAL SUPER ELEMENT INSTANCE OF THAT TYPE",
        "EXISTS  -  ISUTP = $$$$$$$$ , ISUIN = $$$$$$$$"}},
      {-110,
       {"REQUIRED ACTUAL SUPER ELEMENT INSTANCE NOT FOUND",
        "ISUTPF = $$$$$$$$ , ISUINF = $$$$$$$$"}},
      {-111, {"ILLEGAL INPUT", "ISUTPF = $$$$$$$$ , ISUINF = $$$$$$$$"}},
      {-112, {"AUXILIARY DO NOT EXIST", "IAUX = $$$$$$$$"}},
      {-113, {"AUXILIARY ALREADY EXISTS", "IAUX = $$$$$$$$$"}},
      {-114, {"VERSION OF MODEL FILE TOO OLD = $$$$$$$$$"}},
      {-115,
       {"ERROR WHEN INITIALIZING NEW AUXILIARY -",
        "ILLEGAL DIRECTOTY POINTER, IPADR = $$$$$$$$"}},
      {-116, {"This routine was missing when linking", "this program. "}},
      {-117, {"THE MODEL FILE IS DAMAGED, OR IS NO MODEL FILE:", "IT HAS NO MODEL-FILE HEADER"}},
      {-118,
       {"THE MODEL FILE IS DAMAGED, OR IS NO MODEL FILE:",
        "THE FORMAT WORD OF ITS HEADER IS $$$$$$$$$$$, NO VERSION'S"}},
      {-202, {"NODE COORDINATE TABLE IS EMPTY"}},
      {-203, {"NODE BOUNDARY TABLE IS EMPTY"}},
      {-204, {"NODE NUMBER TABLE IS EMPTY"}},
      {-205, {"NODE LINEAR DEPENDENCY TABLE IS EMPTY"}},
      {-206, {"NO SUPER ELEMENTS IN FILE"}},
      {-207, {"ACTUAL SUPER ELEMENT TREE TABLE IS EMPTY"}},
      {-301, {"PARAMETER SETTING INCONSISTENCY. RECOMPILE"}},
  };
  return kMessages;
}

// --- type definition ---------------------------------------------------------

// One data type in mode 2 (create or check); a failure goes through PGSTAT
// with the definer's name. Returns true when the definer may go on.
bool define(std::int32_t type, std::int32_t f0, std::int32_t f1, std::int32_t f2, std::int32_t f3,
            std::int32_t keys, std::string_view routine, std::int32_t& status) {
  NEWTYP(type, 2, f0, f1, f2, f3, keys, 0, status);
  if (status != 0) PGSTAT(status, routine);
  // False does not always follow an error report: PGSTAT returns for a positive status and for
  // -12. The definer must then stop, so that the next NEWTYP does not overwrite the status.
  return status == 0;
}

// The root record of a B-tree type that has none yet (a fresh directory).
// The engine does not say why a record could not be made; the usual cause
// is a full directory page, which is what the caller gets back.
void make_tree_root(std::int32_t type, std::int32_t ni, std::int32_t na, std::int32_t& status) {
  // Type definition also runs on directories that already have their types, so a root is made only
  // when no record of the type exists. A second one would leave the tree with two candidates for
  // its root.
  std::int32_t count = 0;
  ANTDAT(type, count);
  if (count > 0) return;
  std::int32_t root = -1;
  NEWBTR(type, root, ni, na, 0);
  // -12 is the one negative status that PGSTAT lets through, so a full directory page reaches the
  // caller of DEFTYP as a status and not as a system error.
  if (root == -1) status = -12;
}

// Used until a hook is installed. It reports no failure itself, as DEFTYP passes the status to
// PGSTAT. The second type is tried only after the first succeeded, so the first failure is the one
// returned.
void default_ntpbsc(std::string_view, std::int32_t& status) {
  status = 0;
  NEWTYP(kTypeBsplineCurve1, 2, 1, 1, 0, 0, 0, 0, status);
  if (status == 0) NEWTYP(kTypeBsplineCurve2, 2, 1, 1, 0, 0, 0, 0, status);
}

void default_ntpbsp(std::string_view, std::int32_t& status) {
  status = 0;
  NEWTYP(kTypeBsplinePoints, 2, 1, 1, 0, 0, 0, 0, status);
}

constexpr BsplineTypeSeam kBsplineDefaults{default_ntpbsc, default_ntpbsp};
BsplineTypeSeam g_bspline = kBsplineDefaults;

}  // namespace

PutGetState& putget_state() { return g_state; }

// ===========================================================================
// Switches and layouts
// ===========================================================================

void SPGSWT(std::string_view program) {
  PutGetState& s = g_state;
  // The old switches are cleared before the search, so an unknown program does not inherit those
  // of the previous one; only switch 5 is then on.
  s.sw.fill(false);
  s.sw[5] = true;
  for (const ProgramRow& row : kPrograms) {
    if (pad::same(program, row.id)) {
      s.sw = row.sw;
      return;
    }
  }
  // The message has one $ field, which the program name fills before MSGSYS issues the system
  // error.
  SPGMSG(-103);
  MSGTXT(pad::trimmed(program));
  MSGSYS("SPGSWT");
}

void NCMINI(std::string_view program, std::int32_t version, std::int32_t ni_slots,
            std::int32_t nr_slots, std::int32_t r, std::int32_t p, std::int32_t c) {
  PutGetState& s = g_state;
  // The model file stays open across a new set-up; everything else starts
  // afresh, with no current super element.
  const std::int32_t unit = s.unit, backup = s.backup, limit = s.element.limit;
  // This also clears the layouts and the last message number, so the values to be kept must have
  // been copied out before and are put back right after.
  s = PutGetState{};
  s.unit = unit;
  s.backup = backup;
  s.element.limit = limit;
  // The switches must be set before the layouts are computed, because NCMNOD and NCMEL read them.
  SPGSWT(program);
  s.program = pad::fitted(program, 20);
  s.version = version;
  s.ni_slots = ni_slots;
  s.nr_slots = nr_slots;
  s.r = r;
  s.p = p;
  // A count of characters per word that is zero or negative means four.
  s.c = c > 0 ? c : 4;

  AdminLayout& a = s.admin;
  // Offsets in the administration records count words from 0. With r = p = 1 the super element
  // record has its six reals in words 3 to 8, its integer in word 9 and a length of 10.
  a.se_type = 0;
  a.se_instance = 1;
  a.se_directory = 2;
  a.se_groups = p + 2;
  a.se_int = p + 2 + 6 * r;
  a.se_length = p + 3 + 6 * r;
  a.asu_back = 0;
  a.asu_first = p;
  a.asu_next = 2 * p;
  a.asu_type = 3 * p;
  a.asu_instance = 3 * p + 1;
  a.asu_position = 3 * p + 2;
  a.asu_height = 3 * p + 3;
  a.asu_value = 3 * p + 4;
  a.asu_tag = 3 * p + 5;
  a.asu_reals = 3 * p + 6;
  a.asu_length = 3 * p + 6 + 12 * r;
  // The owner name has 20 characters, so at four per word it takes five words, 2 to 6 of the
  // header. The counts then stand in words 8 and 9 and the integer slots start at 10. The header
  // reaches its 212 words when the integer and real slots add up to 200.
  const std::int32_t name_words = 20 / s.c;
  a.hdr_format = 0;
  a.hdr_version = 1;
  a.hdr_owner = 2;
  a.hdr_ni = name_words + 3;
  a.hdr_nr = name_words + 4;
  a.hdr_ints = name_words + 5;
  a.hdr_reals = name_words + 6 + ni_slots;
  a.hdr_length = name_words + 7 + ni_slots + nr_slots * r;
  a.aux_number = 0;
  a.aux_directory = 1;
  a.aux_length = p + 1;

  NCMBND(program, r, p);
  NCMDEP(program, r, p);
  NCMECC(program, r, p);
  // NCMEL replaces the whole element layout, so the limit is passed in and stored again there.
  NCMEL(program, r, p, s.element.limit);
  NCMHNG(program, r, p);
  NCMLOD(program, r, p);
  NCMMAT(program, r, p);
  NCMNOD(program, r, p);
  NCMSCT(program, r, p);
  NCMTRN(program, r, p);
  NCMSEQ(program, r, p);
  NCMICO(program, r, p);
  NCMSET(program, r, p);
  NCMARR(program, r, p);
  NCMSCO(program, r, p);
  NCMSCA(program, r, p);
}

void NCMNOD(std::string_view, std::int32_t r, std::int32_t p) {
  PutGetState& s = g_state;
  NodeLayout n;
  const bool s3 = s.sw[3], s4 = s.sw[4], s6 = s.sw[6], s7 = s.sw[7];
  n.index_entry = 0;
  n.internal = p;
  n.coords = p + 1;
  if (s3) n.extra_groups = 3 * r + p + 1;
  // Everything after the coordinates is placed relative to this offset. With r = p = 1 it is 5, or
  // 9 when switch 3 adds four reals.
  const std::int32_t a = s3 ? 7 * r + p + 1 : 3 * r + p + 1;
  n.link2 = a;
  n.link135 = a + p;
  n.link136 = a + 2 * p;
  n.link3 = a + 3 * p;
  n.link52 = a + 4 * p;
  n.link53 = a + 5 * p;
  std::int32_t t = 0;
  // Switch 4 takes precedence over 6 and 7 and drops links 55, 56 and 4. For VIRKO with r = p = 1,
  // a is 9, the value 220 lies in word 19, the tag in word 20, and the record has 25 words.
  if (s4) {
    n.link120 = a + 6 * p;
    n.link121 = a + 7 * p;
    n.link122 = a + 8 * p;
    n.link123 = a + 9 * p;
    n.value220 = a + 10 * p;
    t = a + 10 * p + 1;
  } else {
    std::int32_t l = a + 6 * p;
    // Switch 6 wins over 7 if both are on. For TIRVAL with r = p = 1 its words are 11 to 15, link
    // 55 follows in word 16, and the record has 24 words.
    if (s6) {
      n.link120 = a + 6 * p;
      n.link122 = a + 7 * p;
      n.link123 = a + 8 * p;
      n.s6_int = a + 9 * p;
      n.s6_ptr = a + 9 * p + 1;
      l = a + 10 * p + 1;
    } else if (s7) {
      // Room for two pointers. For QY5048 they take words 11 and 12, which puts link 55 in word
      // 13, the tag in 16 and the end of the record at 21.
      n.pair = a + 6 * p;
      l = a + 8 * p;
    }
    n.link55 = l;
    n.link56 = l + p;
    n.link4 = l + 2 * p;
    t = l + 3 * p;
  }
  // From here on the order is the same for every program; only the start t differs. The tag and
  // the link count take one word each, the other three fields p words.
  n.tag = t;
  n.companion = t + 1;
  n.link_list = t + 1 + p;
  n.link_count = t + 1 + 2 * p;
  n.link124 = t + 2 + 2 * p;
  n.length = t + 2 + 3 * p;
  n.has_index = s.sw[5];
  n.coord_tree = false;
  n.entry_next = 0;
  n.entry_second = p;
  n.entry_node = 2 * p;
  n.entry_words = 3 * p;
  n.companion_length = 6 * r;
  n.link_next = 0;
  n.link_prev = p;
  n.link_element = 2 * p;
  n.link_length = 3 * p;
  s.node = n;
}

void NCMEL(std::string_view, std::int32_t r, std::int32_t p, std::int32_t limit) {
  PutGetState& s = g_state;
  ElementLayout e;
  e.limit = limit;
  e.kind = 0;
  e.internal = 1;
  e.nnod = 2;
  e.attr_list = 3;
  e.link6 = p + 3;
  e.tag = 2 * p + 3;
  e.external = 2 * p + 4;
  e.eltype = 2 * p + 5;
  e.value211 = 2 * p + 6;
  // The kind 1 fields overlap the ordinary ones: with r = p = 1 the transformation starts in word
  // 9, which is also the material word. One record can hold only one of the two forms, so its kind
  // must be known before these offsets are used.
  e.kind1_transform = 3 * p + 6;
  e.kind1_end = 12 * r + 3 * p + 6;
  e.material = 2 * p + 7;
  e.link138 = 3 * p + 7;
  e.transformation = 4 * p + 7;
  e.link31 = 5 * p + 7;
  e.link54 = 6 * p + 7;
  e.link57 = 7 * p + 7;
  e.link58 = 8 * p + 7;
  e.link76 = 9 * p + 7;
  // The length of the fixed part, 17 words with p = 1. The switches below move it to 19 or 23, so
  // code must take it from the layout and not assume a number.
  e.fixed = 10 * p + 7;
  if (s.sw[6]) {
    e.s6_int = 10 * p + 7;
    e.s6_ptr = 10 * p + 8;
    e.fixed = 11 * p + 8;
  } else if (s.sw[7]) {
    // Two pointers, then two words for each of end_a and end_b: words 17 and 18, 19 and 20, 21 and
    // 22 with p = 1.
    e.end_ptr = 10 * p + 7;
    e.end_a = 12 * p + 7;
    e.end_b = 12 * p + 9;
    e.fixed = 12 * p + 11;
  }
  e.attr_code = 0;
  e.attr_next = p;
  e.attr_nodes = 2 * p;
  s.element = e;
}

void NCMSCT(std::string_view, std::int32_t, std::int32_t p) {
  SectionLayout& l = g_state.section;
  l.number = 0;
  l.kind = 1;
  l.extra = 2;
  l.link114 = 3;
  l.link115 = p + 3;
  // The number of values varies, so the layout has a count and no total length. With r = p = 1 the
  // 29 values of a pipe section fill words 6 to 34.
  l.count = 2 * p + 3;
  l.values = 2 * p + 4;
}

void NCMMAT(std::string_view, std::int32_t, std::int32_t p) {
  MaterialLayout& l = g_state.material;
  l.number = 0;
  l.kind = 1;
  l.link114 = 2;
  l.link115 = p + 2;
  l.link116 = 2 * p + 2;
  l.link3 = 3 * p + 2;
  l.shared = 4 * p + 2;
  l.shared_tag = 5 * p + 2;
  // As in a section, the count stands just before the values: with r = p = 1 five values fill
  // words 9 to 13.
  l.count = 5 * p + 3;
  l.values = 5 * p + 4;
}

void NCMBND(std::string_view, std::int32_t, std::int32_t p) {
  BoundaryLayout& l = g_state.boundary;
  l.number = 0;
  l.link = 1;
  // Six codes of one word each, so the pointer follows at p + 7. With p = 1 the codes are words 2
  // to 7, the pointer is word 8 and the length 9.
  l.codes = p + 1;
  l.pointer = p + 7;
  l.length = 2 * p + 7;
}

void NCMTRN(std::string_view, std::int32_t r, std::int32_t p) {
  TransformationLayout& l = g_state.transformation;
  l.number = 0;
  l.link114 = 1;
  l.link115 = p + 1;
  l.kind = 2 * p + 1;
  l.extra = 2 * p + 2;
  // Twelve reals end the record, in words 5 to 16 with r = p = 1.
  l.values = 2 * p + 3;
  l.length = 2 * p + 3 + 12 * r;
}

void NCMECC(std::string_view, std::int32_t r, std::int32_t p) {
  EccentricityLayout& l = g_state.eccentricity;
  l.number = 0;
  l.kind = 1;
  l.pointer1 = 2;
  l.pointer2 = p + 2;
  l.values = 2 * p + 2;
  l.length = 2 * p + 2 + 6 * r;
}

void NCMHNG(std::string_view, std::int32_t r, std::int32_t p) {
  HingeLayout& l = g_state.hinge;
  l.number = 0;
  l.int1 = 1;
  l.int2 = 2;
  l.pointer = 3;
  l.values = p + 3;
  l.length = p + 3 + 6 * r;
}

void NCMLOD(std::string_view, std::int32_t, std::int32_t p) {
  LoadLayout& l = g_state.load;
  l.case_number = 0;
  l.case_attr = 1;
  l.case_heads = 2;
  // A load case holds two integers and 26 pointers, 28 words with p = 1. The head and load offsets
  // below belong to separate records, and each group starts again at 0.
  l.case_length = 26 * p + 2;
  l.head_kind = 0;
  l.head_nidx = 1;
  l.head_case = 2;
  l.head_next_kind = p + 2;
  l.head_prev_kind = 2 * p + 2;
  l.head_next_owner = 3 * p + 2;
  l.head_prev_owner = 4 * p + 2;
  l.head_owner = 5 * p + 2;
  l.head_first = 6 * p + 2;
  l.head_length = 7 * p + 2;
  l.load_case = 0;
  l.load_head = p;
  l.load_node = 2 * p;
  l.load_next = 3 * p;
  l.load_prev = 4 * p;
  l.load_int = 5 * p;
  l.load_ptr1 = 5 * p + 1;
  l.load_ptr2 = 6 * p + 1;
  l.load_ni = 7 * p + 1;
  l.load_int2 = 7 * p + 2;
  l.load_nr = 7 * p + 3;
  // The values start in word 11 with p = 1. Their number varies, so the load layout has no total
  // length.
  l.load_values = 7 * p + 4;
}

void NCMDEP(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMDEP");
}
void NCMSEQ(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMSEQ");
}
void NCMICO(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMICO");
}
void NCMSET(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMSET");
  // The list of open sets is kept outside the state that NCMINI clears, so it is emptied here. A
  // set left open before the new set-up would otherwise still count as open.
  pg::reset_open_sets();
}
void NCMARR(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMARR");
}
void NCMSCO(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMSCO");
}
void NCMSCA(std::string_view, std::int32_t r, std::int32_t p) {
  require_unit_widths(r, p, "NCMSCA");
}

// ===========================================================================
// Type definition
// ===========================================================================

void NTPBND(std::string_view, std::int32_t& status) {
  define(kTypeBoundary, 1, 1, 1, 0, 1, "NTPBND", status);
}
void NTPDEP(std::string_view, std::int32_t& status) {
  define(kTypeDependency, 1, 1, 0, 0, 0, "NTPDEP", status);
}
void NTPECC(std::string_view, std::int32_t& status) {
  define(kTypeEccentricity, 1, 1, 1, 0, 1, "NTPECC", status);
}
void NTPEL(std::string_view, std::int32_t& status) {
  // The second type is defined only if the first went through, which keeps the status of the first
  // failure.
  if (define(kTypeElement, 1, 1, 1, 0, 2, "NTPEL", status))
    define(kTypeElementAttr, 1, 1, 0, 1, 0, "NTPEL", status);
}
void NTPHNG(std::string_view, std::int32_t& status) {
  define(kTypeHinge, 1, 1, 1, 0, 1, "NTPHNG", status);
}
void NTPLOD(std::string_view, std::int32_t& status) {
  if (define(kTypeLoadCase, 1, 1, 1, 0, 1, "NTPLOD", status) &&
      define(kTypeLoadHead, 1, 1, 1, 0, 0, "NTPLOD", status) &&
      define(kTypeLoadIndex, 1, 1, 0, 1, 0, "NTPLOD", status))
    define(kTypeLoad, 1, 1, 1, 0, 0, "NTPLOD", status);
}
void NTPMAT(std::string_view, std::int32_t& status) {
  define(kTypeMaterial, 1, 1, 1, 0, 1, "NTPMAT", status);
}
void NTPNOD(std::string_view, std::int32_t& status) {
  // Which node types are made depends on the switches, so SPGSWT must have run before this.
  const PutGetState& s = g_state;
  if (!define(kTypeNode, 1, 1, 1, 0, 1, "NTPNOD", status)) return;
  if (s.sw[1] && !define(kTypeNodeCompanion, 1, 1, 0, 0, 0, "NTPNOD", status)) return;
  if (s.sw[5]) {
    if (!define(kTypeNodeIndex, 1, 1, 0, 1, 0, "NTPNOD", status)) return;
    std::int32_t count = 0;
    // The index needs exactly one head. When the definition runs again on a directory that has
    // one, the count is not zero and the existing tree stays.
    ANTDAT(kTypeNodeIndex, count);
    if (count == 0) {
      std::int32_t head = -1;
      AVLTRE(kTypeNodeIndex, head, status);
      if (status != 0) {
        PGSTAT(status, "NTPNOD");
        return;
      }
    }
  }
  if (s.sw[2] && !define(kTypeNodeLink, 1, 1, 0, 0, 0, "NTPNOD", status)) return;
  if (s.sw[0]) {
    NTPBTR(kTypeCoordTree);
    make_tree_root(kTypeCoordTree, 1, 1, status);
  }
}
void NTPSCT(std::string_view, std::int32_t& status) {
  define(kTypeSection, 1, 1, 1, 0, 1, "NTPSCT", status);
}
void NTPTRN(std::string_view, std::int32_t& status) {
  define(kTypeTransformation, 1, 1, 1, 0, 1, "NTPTRN", status);
}
void NTPSEQ(std::string_view, std::int32_t& status) {
  define(kTypeSeq, 1, 1, 0, 0, 0, "NTPSEQ", status);
}
void NTPICO(std::string_view, std::int32_t& status) {
  define(kTypeInitialCondition, 1, 1, 1, 0, 1, "NTPICO", status);
}
void NTPGSW(std::int32_t& status) {
  if (!define(kTypeSandwich, 1, 1, 0, 0, 0, "NTPGSW", status)) return;
  NTPBTR(kTypeSandwichTree);
  // The root is made for keys of two integers, kind and number, with one further word for the
  // record pointer. The key arrays in sandwich.cpp must keep this shape.
  make_tree_root(kTypeSandwichTree, 2, 1, status);
}
void NTPSET(std::string_view, std::int32_t& status) {
  // Only the tree type is defined for the set members. Unlike the name tree, it gets no root here.
  if (define(kTypeSet, 1, 1, 1, 0, 0, "NTPSET", status)) NTPBTR(kTypeSetMembers);
}
void NTPNAM(std::string_view, std::int32_t& status) {
  if (!define(kTypeName, 1, 1, 0, 0, 0, "NTPNAM", status)) return;
  NTPBTR(kTypeNameTree);
  make_tree_root(kTypeNameTree, 1, 1, status);
}
void NTPARR(std::string_view, std::int32_t type, std::int32_t& status) {
  status = 0;
  define(type, 1, 1, 0, 0, 0, "NTPARR", status);
}
void NTPSCO(std::string_view, std::int32_t& status) {
  define(kTypeConcept, 1, 1, 0, 0, 1, "NTPSCO", status);
}
void NTPSCA(std::string_view, std::int32_t& status) {
  define(kTypeSca, 1, 1, 0, 0, 1, "NTPSCA", status);
}
void NTPDES(std::string_view, std::int32_t& status) {
  define(kTypeDescription, 1, 1, 0, 0, 0, "NTPDES", status);
}
void NTPIEQ(std::string_view, std::int32_t& status) {
  define(kTypeIeq, 1, 1, 0, 0, 0, "NTPIEQ", status);
}

void install_bspline_type_seam(const BsplineTypeSeam& hooks) {
  // A null hook leaves the current routine in place, so either one can be replaced alone.
  if (hooks.NTPBSC != nullptr) g_bspline.NTPBSC = hooks.NTPBSC;
  if (hooks.NTPBSP != nullptr) g_bspline.NTPBSP = hooks.NTPBSP;
}
const BsplineTypeSeam& bspline_type_seam() { return g_bspline; }
void reset_bspline_type_seam() { g_bspline = kBsplineDefaults; }

void DEFTYP(std::int32_t& status) {
  // The program name is handed to every definer that takes one. Those in this file ignore it, but
  // an installed B-spline hook may use it.
  std::string name(9, ' ');
  control_seam().GETC(1, name, 9);
  status = 0;
  using Definer = void (*)(std::string_view, std::int32_t&);
  constexpr Definer kBefore[] = {NTPBND, NTPDEP, NTPECC, NTPEL,  NTPHNG, NTPLOD,
                                 NTPMAT, NTPNOD, NTPSCT, NTPTRN, NTPSEQ, NTPICO};
  // The first status that is not zero ends the whole definition and goes back to the caller. The
  // types already defined remain, and mode 2 only checks them on the next attempt.
  for (Definer d : kBefore) {
    d(name, status);
    if (status != 0) return;
  }
  // Called through the table so that an installed hook takes effect. The hooks only return a
  // status, so the report is made here, in contrast to the definers above, which report through
  // define.
  g_bspline.NTPBSC(name, status);
  if (status != 0) {
    PGSTAT(status, "NTPBSC");
    return;
  }
  g_bspline.NTPBSP(name, status);
  if (status != 0) {
    PGSTAT(status, "NTPBSP");
    return;
  }
  // This one takes no name and NTPARR needs a type number, so neither fits the Definer signature
  // and the two are called outside the loops.
  NTPGSW(status);
  if (status != 0) return;
  NTPSET(name, status);
  if (status != 0) return;
  NTPNAM(name, status);
  if (status != 0) return;
  NTPARR(name, kTypeArray, status);
  if (status != 0) return;
  constexpr Definer kAfter[] = {NTPSCO, NTPSCA, NTPDES, NTPIEQ};
  for (Definer d : kAfter) {
    d(name, status);
    if (status != 0) return;
  }
}

// ===========================================================================
// Status check, messages, identification
// ===========================================================================

void PGSTAT(std::int32_t status, std::string_view routine) {
  // Positive statuses and -12, the full directory page, are left to the caller, who must still
  // look at the status after this returns.
  if (status >= 0 || status == -12) return;
  // A directory that the file's own words name and that cannot be one.
  if (status == -4 || status == -5 || status == -38 || status == -39 || status == -40)
    damaged_file(routine, status);
  MSGSYS(routine);
}

void SPGMSG(std::int32_t n) {
  // A number that is not negative is reported as illegal, and then the last message is posted
  // again. SPGMSG(5) after SPGMSG(-103) repeats the text of -103; with no earlier message there is
  // nothing to repeat.
  if (n >= 0) {
    MSGILL("SPGMSG", "\"I\" MUST BE NEGATIVE, I=", n);
    n = g_state.last_message;
    if (n >= 0) return;
  }
  for (const Message& m : catalogue()) {
    if (m.number != n) continue;
    for (std::string_view line : m.lines) MSGPUT(line);
    // Remembered only for numbers found in the catalogue. An unknown one such as -2 ends in the
    // MSGILL below and leaves the earlier number in place.
    g_state.last_message = n;
    return;
  }
  MSGILL("SPGMSG", "NO ERRROR MESSAGE CORRESPONDING TO I=", n);
}

void PGIDNT(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"PG", "KUVRA PUT/GET library", "7.4-01", "", "", " 9-SEP-2005"}, tag,
                      description, version, field4, field5, date);
}

}  // namespace blm
