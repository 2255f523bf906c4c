// Doubly linked string list. A node is owned by the list it is linked into;
// the caller holds any node and frees what it no longer needs with
// ListFree, ListRemoveNode or ListRemoveText.
#include <memory>

#include "runtime/text/text.h"

namespace blm {

namespace {

// The smart pointer frees the node if copying the text throws; after release the caller owns it.
StrNode* make_node(StrArg text) {
  auto node = std::make_unique<StrNode>();
  node->text = StrDup(text);
  return node.release();
}

// Frees the node alone; callers must first detach it or be discarding its neighbours as well.
void destroy_node(StrNode* node) { std::unique_ptr<StrNode> owned(node); }

bool text_equal(const NulStr& text, StrArg wanted, std::int32_t exact) {
  // Only the value 1 asks for an exact comparison; any other value, not just 0, ignores case.
  return exact == 1 ? StrEqual(text, wanted) == 1 : StrEqualNoCase(text, wanted) == 1;
}

}  // namespace

StrNode* ListNewNode() { return make_node(std::nullopt); }

StrNode* ListNewText(StrArg text) { return make_node(text); }

// With a null NODE the new node stands alone as a list of one, which ListAddUnique and ListCopy
// use to start a list.
StrNode* ListInsertAfter(StrNode* node, StrArg text) {
  StrNode* added = make_node(text);
  if (node != nullptr) {
    added->prev = node;
    added->next = node->next;
    // The old successor must be linked back before node->next is overwritten, or it could no
    // longer be reached from here.
    if (node->next != nullptr) node->next->prev = added;
    node->next = added;
  }
  return added;
}

// Inserting before the first node makes the new node the first, so a caller that keeps the head
// must take the returned pointer.
StrNode* ListInsertBefore(StrNode* node, StrArg text) {
  StrNode* added = make_node(text);
  if (node != nullptr) {
    added->next = node;
    added->prev = node->prev;
    if (node->prev != nullptr) node->prev->next = added;
    node->prev = added;
  }
  return added;
}

// Joins the neighbours to each other before freeing. NODE is invalid afterwards, so a caller
// walking the list must fetch the next node beforehand.
void ListRemoveNode(StrNode* node) {
  if (node == nullptr) return;
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  destroy_node(node);
}

StrNode* ListFirst(StrNode* node) {
  while (node != nullptr && node->prev != nullptr) node = node->prev;
  return node;
}

StrNode* ListLast(StrNode* node) {
  while (node != nullptr && node->next != nullptr) node = node->next;
  return node;
}

// Counts from NODE to the end; nodes before it are not included.
std::int32_t ListCount(const StrNode* node) {
  std::int32_t n = 0;
  for (; node != nullptr; node = node->next) ++n;
  return n;
}

// N is relative to NODE: 0 is NODE itself and negative values go back. From the second of three
// nodes, -1 gives the first text and 2 runs off the end and gives none.
NulStr ListNth(const StrNode* node, std::int32_t n) {
  for (; node != nullptr && n > 0; --n) node = node->next;
  for (; node != nullptr && n < 0; ++n) node = node->prev;
  if (node == nullptr) return std::nullopt;
  return node->text;
}

// Searches forward from LIST only, so pass the first node to cover the whole list.
StrNode* ListFindText(StrNode* list, StrArg text, std::int32_t exact) {
  for (StrNode* node = list; node != nullptr; node = node->next) {
    if (text_equal(node->text, text, exact)) return node;
  }
  return nullptr;
}

StrNode* ListFindSub(StrNode* list, StrArg text, std::int32_t case_sensitive,
                     std::int32_t& position) {
  for (StrNode* node = list; node != nullptr; node = node->next) {
    const std::int32_t p =
        case_sensitive != 0 ? StrFind(text, node->text) : StrFindNoCase(text, node->text);
    // A negative result means not found, so a hit at position 0 counts.
    if (p >= 0) {
      position = p;
      return node;
    }
  }
  position = -1;
  return nullptr;
}

// Callers must keep the returned pointer: it is LIST unless that was null, when it is the new
// node.
StrNode* ListAddUnique(StrNode* list, StrArg text, std::int32_t exact, std::int32_t& added) {
  if (ListFindText(list, text, exact) != nullptr) {
    added = 0;
    return list;
  }
  added = 1;
  StrNode* node = ListInsertAfter(ListLast(list), text);
  return list != nullptr ? list : node;
}

StrNode* ListRemoveText(StrNode* list, StrArg text, std::int32_t exact, std::int32_t& removed) {
  StrNode* found = ListFindText(list, text, exact);
  removed = found != nullptr ? 1 : 0;
  if (found == nullptr) return list;
  // The new start has to be read before the node is freed. Removing the only node returns null.
  StrNode* first = found == list ? list->next : list;
  ListRemoveNode(found);
  return first;
}

// Copies from LIST to the end. Keeping the last node makes each append direct, without a walk
// through the copy.
StrNode* ListCopy(const StrNode* list) {
  StrNode* first = nullptr;
  StrNode* last = nullptr;
  for (; list != nullptr; list = list->next) {
    last = ListInsertAfter(last, list->text);
    if (first == nullptr) first = last;
  }
  return first;
}

void ListFree(StrNode* list) {
  // LIST may be in the middle of a chain: the nodes before it survive, and their last link is
  // cleared so that it does not point to freed memory.
  if (list != nullptr && list->prev != nullptr) list->prev->next = nullptr;
  while (list != nullptr) {
    StrNode* next = list->next;
    destroy_node(list);
    list = next;
  }
}

StrArray ListToArray(const StrNode* list, std::int32_t& count) {
  StrArray out;
  for (; list != nullptr; list = list->next) out.push_back(list->text);
  count = static_cast<std::int32_t>(out.size());
  return out;
}

// The index counts from the node passed in, not from the head of its chain; the negative results
// are those of AbbrevFind.
std::int32_t ListAbbrevFind(const StrNode* list, StrArg typed) {
  StrArray texts;
  for (; list != nullptr; list = list->next) texts.push_back(list->text);
  return AbbrevFind(std::span<const NulStr>(texts), typed);
}

std::int32_t ListWildCount(StrArg pattern, const StrNode* list, std::span<std::int32_t> flags,
                           std::int32_t case_sensitive) {
  if (!pattern) return 0;
  std::int32_t count = 0;
  for (std::size_t i = 0; list != nullptr; list = list->next, ++i) {
    const std::int32_t hit = WildMatch(pattern, list->text, case_sensitive);
    // FLAGS may be shorter than the list: later nodes are still counted but not flagged. Entries
    // beyond the end of the list keep their old values.
    if (i < flags.size()) flags[i] = hit;
    count += hit;
  }
  return count;
}

}  // namespace blm
