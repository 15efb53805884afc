/*
 * Appends Word documents to a master document and keeps the ids of both from clashing.
 * ComposerState holds the master for the whole run: its package, the parsed main part, other parts
 * opened for editing, and the next free drawing and bookmark ids. Each append creates an Incoming,
 * which copies the body elements in front of the master's final section and then rewrites the
 * relationships, lists, notes and ids in those copies, leaving the source untouched. Edited trees
 * and the master's relationships stay in memory until Composer::result writes them over a copy of
 * the package, so until then the package bytes of an edited part are out of date.
 */
#include "docx/composer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <vector>

#include "docx/opc.h"

namespace tarvena::docx {

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------
namespace {

constexpr std::string_view kNumberingType = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr std::string_view kNumberingRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";

// Notes and comments: a part of items referred to by id from the body.
struct NoteKind {
  std::string_view relationship;  // short relationship type of the part
  std::string_view item;          // local name of an item in the part
  // Comments have three such elements; all of them carry the same comment id and must be changed
  // alike.
  std::vector<std::string_view> references;
};

const std::vector<NoteKind>& note_kinds() {
  static const std::vector<NoteKind> kinds = {
      {"footnotes", "footnote", {"footnoteReference"}},
      {"endnotes", "endnote", {"endnoteReference"}},
      {"comments", "comment", {"commentRangeStart", "commentRangeEnd", "commentReference"}},
  };
  return kinds;
}

// Reads the leading digits and gives 0 for text without a number or out of range: "12a" is 12, "x"
// is 0. In the searches for the highest id an unreadable one therefore counts as 0.
long long to_number(std::string_view text) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

// The part a main part relates to by a relationship of this short type, or "".
std::string related_part(const Package& package, const std::string& main, const Relationships& relationships,
                         std::string_view short_type) {
  for (const auto& item : relationships.items()) {
    // External targets are no parts of the package. A relationship whose part is absent is passed
    // over too, so the first one that leads to a real part wins.
    if (item.external || Relationships::short_type(item.type) != short_type) continue;
    const std::string part = resolve_target(main, item.target);
    if (package.has(part)) return part;
  }
  return {};
}

// The prefix with colon that a part binds to the relationships namespace ("r:").
std::string relationships_qualifier(const pugi::xml_node& root) {
  // A document in the strict variant of the format binds another namespace, so both are tried
  // before falling back to the usual prefix.
  for (const auto ns : {kRelationshipsNs, kRelationshipsStrictNs}) {
    std::string prefix = prefix_for(root, ns);
    if (!prefix.empty()) return prefix.append(1, ':');
  }
  return "r:";
}

// Calls `visit` for the element and every element below it.
void for_each_element(pugi::xml_node node, const std::function<void(pugi::xml_node)>& visit) {
  walk_elements(node, [&](pugi::xml_node element) {
    visit(element);
    return true;
  });
}

// Puts the number before the extension: "word/media/image1.png" with 2 gives
// "word/media/image1_2.png".
std::string numbered_name(std::string_view part, int number) {
  const auto slash = part.rfind('/');
  const auto dot = part.rfind('.');
  // A dot before the last slash belongs to a folder, so "a.b/c" has no extension and becomes
  // "a.b/c_2".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return fmt::format("{}_{}", part, number);
  }
  return fmt::format("{}_{}{}", part.substr(0, dot), number, part.substr(dot));
}

// Relationship ids of one source part mapped to those of the part they land in.
struct RelationshipMap {
  std::string source_part;
  Relationships source;
  std::string target_part;
  // Not owned. It points into ComposerState, either to the main relationships or to an entry of
  // edited_relationships, whose address a std::map keeps when others are added.
  Relationships* target = nullptr;
  // Old id to new id, filled as ids are met, so a picture used twice is imported and related once.
  std::map<std::string, std::string, std::less<>> ids;
};

}  // namespace

// The master and all that has to last from one append to the next. Members are initialised in the
// order they are declared and several are computed from earlier ones (main from package, document
// from main, body from document), so that order must be kept.
struct ComposerState {
  Package package;
  std::string main;
  pugi::xml_document document;
  pugi::xml_node body;
  // Empty when the body does not end in section properties; appended content then goes to the end
  // of the body.
  pugi::xml_node final_section;
  std::string word;
  ContentTypes types;
  Relationships relationships;
  // Once a part is in here, this tree is its current content and the bytes in the package are not.
  std::map<std::string, pugi::xml_document, std::less<>> edited;  // parts edited as XML
  std::map<std::string, Relationships, std::less<>> edited_relationships;
  std::set<std::string, std::less<>> style_ids;
  // Set when style_ids has been filled from the master, which the first real merge of styles does.
  bool styles_known = false;
  long long next_drawing = 1;
  long long next_bookmark = 1;

  explicit ComposerState(Package master)
      : package(std::move(master)), main(main_part(package)), document(parse_part(package, main)),
        body(find_body(document)), word(word_qualifier(document.document_element())), types(package),
        relationships(package, main) {
    // Text or comment nodes may follow the last element, so they are skipped before it is tested.
    auto last = body.last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    if (last && std::string_view(last.name()) == word + "sectPr") final_section = last;
    for_each_element(body, [this](pugi::xml_node node) {
      // The counters start above the highest id in the body: drawings 3 and 7 make the next one 8.
      if (local_name(node) == "docPr") next_drawing = std::max(next_drawing, to_number(node.attribute("id").value()) + 1);
      if (node.name() == word + "bookmarkStart") {
        next_bookmark = std::max(next_bookmark, to_number(node.attribute((word + "id").c_str()).value()) + 1);
      }
    });
  }

  // Parses a part on first use and returns the same tree afterwards, so that edits add up. The
  // reference stays valid while further parts are opened.
  pugi::xml_document& edited_part(const std::string& part) {
    auto it = edited.find(part);
    if (it == edited.end()) it = edited.emplace(part, parse_part(package, part)).first;
    return it->second;
  }

  Relationships& edited_relationships_of(const std::string& part) {
    // The main part's relationships have their own member. A second copy in the map would be
    // stored as well, and one would overwrite the other in the result.
    if (part == main) return relationships;
    auto it = edited_relationships.find(part);
    if (it == edited_relationships.end()) it = edited_relationships.emplace(part, Relationships(package, part)).first;
    return it->second;
  }

  // Numbering starts at 2, the existing part counting as the first; the loop ends because the
  // package holds a finite number of names.
  std::string unused_name(const std::string& part) const {
    for (int number = 2;; ++number) {
      std::string candidate = numbered_name(part, number);
      if (!package.has(candidate)) return candidate;
    }
  }
};

namespace {

// One document being appended.
class Incoming {
 public:
  Incoming(ComposerState& state, const Package& package)
      : state_(state), package_(package), main_(main_part(package)), document_(parse_part(package, main_)),
        types_(package), relationships_(package, main_), word_(word_qualifier(document_.document_element())) {}

  void append() {
    // Comes first, because the copies keep the prefixes of the source and need them declared on
    // the master's root.
    merge_namespaces();
    std::vector<pugi::xml_node> copies;
    auto source_body = find_body(document_);
    auto last = source_body.last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    for (auto child : source_body.children()) {
      // The source's closing section properties are left out, so its last section takes on the
      // page settings of the master's final section. Sections that end earlier sit inside
      // paragraphs and come along.
      if (child == last && std::string_view(child.name()) == word_ + "sectPr") continue;
      if (child.type() != pugi::node_element) continue;
      // Each copy goes directly before the final section, hence after the copies made earlier,
      // which keeps the source order. Only these copies are rewritten below, not the master's own
      // content.
      copies.push_back(state_.final_section ? state_.body.insert_copy_before(child, state_.final_section)
                                            : state_.body.append_copy(child));
    }
    // One map serves all copies, so an id used in several paragraphs leads to one relationship.
    RelationshipMap body_map{main_, relationships_, state_.main, &state_.relationships, {}};
    for (auto copy : copies) {
      remap_relationships(copy, body_map);
      renumber_lists(copy);
      copy_notes(copy);
      renumber_ids(copy);
    }
    merge_styles();
  }

 private:
  ComposerState& state_;
  const Package& package_;
  std::string main_;
  pugi::xml_document document_;
  ContentTypes types_;
  Relationships relationships_;
  std::string word_;
  // Also notes parts that the master shares, which map to their own name.
  std::map<std::string, std::string, std::less<>> imported_;  // source part -> master part
  std::map<std::string, std::string, std::less<>> numbers_;   // numId -> numId
  // Lives for the whole append, since a bookmark can start in one body element and end in another.
  std::map<std::string, std::string, std::less<>> bookmarks_;

  // Namespace declarations the appended content may use, and the prefixes Word may ignore.
  void merge_namespaces() {
    auto root = state_.document.document_element();
    const auto source_root = document_.document_element();
    for (const auto& attribute : source_root.attributes()) {
      const std::string_view name = attribute.name();
      // A prefix that the master already declares keeps its binding; only new ones are added.
      if (name.starts_with("xmlns") && !root.attribute(attribute.name())) {
        root.append_attribute(attribute.name()) = attribute.value();
      }
    }
    const auto ignorable = source_root.attribute("mc:Ignorable");
    if (!ignorable) return;
    auto target = root.attribute("mc:Ignorable");
    if (!target) target = root.append_attribute("mc:Ignorable");
    std::string merged = target.value();
    std::string_view tokens = ignorable.value();
    while (!tokens.empty()) {
      const auto blank = tokens.find(' ');
      // Without a further blank the length is npos and substr takes all that is left, after which
      // the list is emptied to end the loop.
      const std::string token(tokens.substr(0, blank));
      tokens = blank == std::string_view::npos ? std::string_view() : tokens.substr(blank + 1);
      // The added blanks make this a comparison of whole words: "w1" is not found in "w14 wp14".
      // Empty tokens come from double blanks.
      if (token.empty() || (" " + merged + " ").find(" " + token + " ") != std::string::npos) continue;
      // A prefix listed as ignorable has to be declared on the root, so an undeclared one is left
      // out.
      if (!root.attribute(("xmlns:" + token).c_str())) continue;
      if (!merged.empty()) merged += ' ';
      merged += token;
    }
    target.set_value(merged.c_str());
  }

  // Copies a part of the appended document (with the parts it relates to) into the master,
  // or shares the master's part when it holds the same bytes.
  std::string import_part(const std::string& part) {
    if (auto it = imported_.find(part); it != imported_.end()) return it->second;
    const std::string& bytes = package_.part(part);
    const std::string rels = rels_name(part);
    // Equal bytes are not enough: the same XML can use an id that leads to different targets in
    // the two packages. The relationships must match as well, or be absent on both sides.
    const bool same_rels = package_.has(rels) == state_.package.has(rels) &&
                           (!package_.has(rels) || package_.part(rels) == state_.package.part(rels));
    // An edited part is never shared, because its bytes in the package no longer show its content.
    if (state_.package.has(part) && !state_.edited.contains(part) && state_.package.part(part) == bytes && same_rels) {
      imported_[part] = part;
      return part;
    }
    const std::string target = state_.unused_name(part);
    // Recorded before the related parts are followed, so two parts that relate to each other find
    // this entry instead of recursing without end.
    imported_[part] = target;
    state_.package.set(target, bytes);
    state_.types.set_override(target, types_.type_of(part));
    const Relationships source(package_, part);
    if (source.empty()) return target;
    Relationships copied(state_.package, target);
    // The ids stay as they are, so the copied bytes need no change. Only targets are rewritten,
    // relative to the new name; external ones and those whose part is absent keep their text.
    for (const auto& item : source.items()) {
      Relationship relationship = item;
      const std::string child = resolve_target(part, item.target);
      if (!item.external && package_.has(child)) relationship.target = relative_target(target, import_part(child));
      copied.put(std::move(relationship));
    }
    copied.store(state_.package);
    return target;
  }

  std::string map_relationship(const std::string& id, RelationshipMap& map) {
    if (auto it = map.ids.find(id); it != map.ids.end()) return it->second;
    const Relationship* item = map.source.find(id);
    // An id that the source does not define stays as written.
    if (item == nullptr) return id;
    std::string target = item->target;
    if (!item->external) {
      const std::string part = resolve_target(map.source_part, item->target);
      if (package_.has(part)) target = relative_target(map.target_part, import_part(part));
    }
    std::string mapped;
    // An equal relationship of the target is reused. Internal targets are compared after
    // resolving, since one part can be written as a relative or an absolute path.
    for (const auto& existing : map.target->items()) {
      if (existing.type == item->type && existing.external == item->external &&
          (item->external ? existing.target == target
                          : resolve_target(map.target_part, existing.target) == resolve_target(map.target_part, target))) {
        mapped = existing.id;
        break;
      }
    }
    if (mapped.empty()) mapped = map.target->add(item->type, target, item->external);
    map.ids[id] = mapped;
    return mapped;
  }

  // Rewrites every attribute that names a relationship of the source part.
  void remap_relationships(pugi::xml_node node, RelationshipMap& map) {
    const std::string qualifier = relationships_qualifier(document_.document_element());
    for_each_element(node, [&](pugi::xml_node element) {
      for (auto attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        // The VML attribute o:relid holds a relationship id too but lies in another namespace, so
        // it is matched by its full name.
        if (name.starts_with(qualifier) || name == "o:relid") {
          attribute.set_value(map_relationship(attribute.value(), map).c_str());
        }
      }
    });
  }

  // Finds the numbering part of the master or creates an empty one with its content type and
  // relationship. Later calls find it through that relationship.
  std::string master_numbering_part() {
    std::string part = related_part(state_.package, state_.main, state_.relationships, "numbering");
    if (!part.empty()) return part;
    // The usual name can be taken by a part that the main part does not relate to, in which case a
    // numbered name is used.
    part = state_.package.has("word/numbering.xml") ? state_.unused_name("word/numbering.xml") : "word/numbering.xml";
    const auto root = state_.document.document_element();
    // The new part takes the namespace that the master's root binds to its Word prefix, so the two
    // agree; kWordNs serves when none is found.
    std::string ns(kWordNs);
    for (const auto& attribute : root.attributes()) {
      if (std::string_view(attribute.name()) == "xmlns:" + word_prefix(root)) ns = attribute.value();
    }
    state_.package.set(part, fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                         "<w:numbering xmlns:w=\"{}\"></w:numbering>",
                                         ns));
    state_.types.set_override(part, kNumberingType);
    state_.relationships.add(kNumberingRelationship, relative_target(state_.main, part), false);
    return part;
  }

  // Gives each list of the appended document its own copy in the master's numbering, so
  // that its numbers start as they did in its own file.
  std::string map_list(const std::string& number, const pugi::xml_document& source_numbering) {
    // Paragraphs of one list share its new number and go on counting together, while another
    // append starts with an empty map and so gets new lists.
    if (auto it = numbers_.find(number); it != numbers_.end()) return it->second;
    const auto source_root = source_numbering.document_element();
    const std::string sw = word_qualifier(source_root);
    const auto num = source_root.find_child_by_attribute((sw + "num").c_str(), (sw + "numId").c_str(), number.c_str());
    // A number without a definition is kept and remembered as it is.
    if (!num) return numbers_[number] = number;
    const std::string abstract_id = num.child((sw + "abstractNumId").c_str()).attribute((sw + "val").c_str()).value();
    const auto abstract = source_root.find_child_by_attribute((sw + "abstractNum").c_str(),
                                                              (sw + "abstractNumId").c_str(), abstract_id.c_str());
    auto& numbering = state_.edited_part(master_numbering_part());
    auto root = numbering.document_element();
    const std::string w = word_qualifier(root);
    // Abstract ids start at 0 but list numbers at 1, because numId 0 means no list. With abstracts
    // 0 and 1 and lists 1 to 3 present, the copies get abstract 2 and list 4.
    long long next_abstract = 0;
    long long next_num = 1;
    pugi::xml_node last_abstract;
    pugi::xml_node first_num;
    for (auto child : root.children()) {
      if (child.name() == w + "abstractNum") {
        next_abstract = std::max(next_abstract, to_number(child.attribute((w + "abstractNumId").c_str()).value()) + 1);
        last_abstract = child;
      } else if (child.name() == w + "num") {
        next_num = std::max(next_num, to_number(child.attribute((w + "numId").c_str()).value()) + 1);
        if (!first_num) first_num = child;
      }
    }
    const std::string new_abstract = std::to_string(next_abstract);
    const std::string new_num = std::to_string(next_num);
    if (abstract) {
      // The format wants all abstract definitions before the first list, so the copy goes after
      // the last abstract, else before the first list, else at the end.
      auto copy = last_abstract ? root.insert_copy_after(abstract, last_abstract)
                                : (first_num ? root.insert_copy_before(abstract, first_num) : root.append_copy(abstract));
      // The copied elements keep the prefix of the source, so sw is used on them and w on the
      // master's own.
      copy.attribute((sw + "abstractNumId").c_str()).set_value(new_abstract.c_str());
      // Word takes definitions with the same nsid for one list, which could join the copy to its
      // original again.
      copy.remove_child((sw + "nsid").c_str());
    }
    // The whole element is copied, so level overrides of the list come along with it.
    auto num_copy = root.append_copy(num);
    num_copy.attribute((sw + "numId").c_str()).set_value(new_num.c_str());
    if (abstract) num_copy.child((sw + "abstractNumId").c_str()).attribute((sw + "val").c_str()).set_value(new_abstract.c_str());
    return numbers_[number] = new_num;
  }

  void renumber_lists(pugi::xml_node node) {
    const std::string source_part = related_part(package_, main_, relationships_, "numbering");
    if (source_part.empty()) return;
    std::vector<pugi::xml_node> references;
    for_each_element(node, [&](pugi::xml_node element) {
      if (element.name() == word_ + "numId" && element.parent().name() == word_ + "numPr") references.push_back(element);
    });
    // The source numbering is parsed only when this element uses a list.
    if (references.empty()) return;
    const auto source_numbering = parse_part(package_, source_part);
    for (auto reference : references) {
      auto value = reference.attribute((word_ + "val").c_str());
      // 0 takes a paragraph out of numbering and names no list, so it must stay 0.
      if (!value || std::string_view(value.value()) == "0") continue;
      value.set_value(map_list(value.value(), source_numbering).c_str());
    }
  }

  // Copies the footnotes, endnotes and comments the appended content refers to.
  void copy_notes(pugi::xml_node node) {
    // References are gathered per kind before anything changes, and a kind that this element does
    // not use costs no parsing.
    for (const auto& kind : note_kinds()) {
      std::vector<pugi::xml_node> references;
      for_each_element(node, [&](pugi::xml_node element) {
        const std::string_view name = element.name();
        if (!name.starts_with(word_)) return;
        const auto local = name.substr(word_.size());
        if (std::find(kind.references.begin(), kind.references.end(), local) != kind.references.end()) {
          references.push_back(element);
        }
      });
      if (references.empty()) continue;
      const std::string source_part = related_part(package_, main_, relationships_, kind.relationship);
      if (source_part.empty()) continue;
      std::string target_part = related_part(state_.package, state_.main, state_.relationships, kind.relationship);
      if (target_part.empty()) {
        // The master has none: the whole part comes along and the ids stay valid.
        const Relationship* type = nullptr;
        for (const auto& item : relationships_.items()) {
          // related_part found the source part through a relationship of this type, so the pointer
          // is set when the loop ends.
          if (Relationships::short_type(item.type) == kind.relationship) type = &item;
        }
        target_part = import_part(source_part);
        state_.relationships.add(type->type, relative_target(state_.main, target_part), false);
        continue;
      }
      copy_note_items(kind, references, source_part, target_part);
    }
  }

  void copy_note_items(const NoteKind& kind, const std::vector<pugi::xml_node>& references,
                       const std::string& source_part, const std::string& target_part) {
    const auto source = parse_part(package_, source_part);
    const auto source_root = source.document_element();
    auto& target = state_.edited_part(target_part);
    auto target_root = target.document_element();
    const std::string item_name = word_qualifier(target_root) + std::string(kind.item);
    const std::string id_name = word_ + "id";
    // Separator notes often hold the ids -1 and 0, which leave the start at 1; with notes 1 and 2
    // present the next id is 3.
    long long next = 1;
    for (auto child : target_root.children(item_name.c_str())) {
      next = std::max(next, to_number(child.attribute(id_name.c_str()).value()) + 1);
    }
    // Links and pictures inside a note belong to the relationships of the note part, not to those
    // of the main part.
    RelationshipMap map{source_part, Relationships(package_, source_part), target_part,
                        &state_.edited_relationships_of(target_part), {}};
    // Lets the range start, range end and reference of one comment receive the same new id, and
    // copies the item once.
    std::map<std::string, std::string, std::less<>> ids;
    for (auto reference : references) {
      auto id = reference.attribute(id_name.c_str());
      if (!id) continue;
      auto it = ids.find(id.value());
      if (it == ids.end()) {
        const auto item = source_root.find_child_by_attribute(item_name.c_str(), id_name.c_str(), id.value());
        // A reference without an item in the source part keeps its id.
        if (!item) continue;
        auto copy = target_root.append_copy(item);
        const std::string fresh = std::to_string(next++);
        copy.attribute(id_name.c_str()).set_value(fresh.c_str());
        remap_relationships(copy, map);
        it = ids.emplace(id.value(), fresh).first;
      }
      id.set_value(it->second.c_str());
    }
  }

  // Drawing object ids must be unique in a document; bookmark ids pair starts with ends.
  void renumber_ids(pugi::xml_node node) {
    for_each_element(node, [&](pugi::xml_node element) {
      if (local_name(element) == "docPr") {
        // The counter lives in the state, so ids keep rising over all appended documents.
        element.attribute("id").set_value(std::to_string(state_.next_drawing++).c_str());
        return;
      }
      const std::string_view name = element.name();
      if (name != word_ + "bookmarkStart" && name != word_ + "bookmarkEnd") return;
      auto id = element.attribute((word_ + "id").c_str());
      if (!id) return;
      // Whichever end is met first draws the new id and its partner finds it here. If the master's
      // highest id is 4, the first bookmark gets 5 at both its start and its end.
      auto it = bookmarks_.find(id.value());
      if (it == bookmarks_.end()) it = bookmarks_.emplace(id.value(), std::to_string(state_.next_bookmark++)).first;
      id.set_value(it->second.c_str());
    });
  }

  // Styles the master lacks are taken from the appended document.
  void merge_styles() {
    const std::string source_part = related_part(package_, main_, relationships_, "styles");
    const std::string target_part = related_part(state_.package, state_.main, state_.relationships, "styles");
    if (source_part.empty() || target_part.empty()) return;
    // Equal style sheets have nothing to merge, which saves parsing both. The comparison holds
    // only as long as the master's sheet has not been edited.
    if (!state_.edited.contains(target_part) && package_.part(source_part) == state_.package.part(target_part)) return;
    auto& target = state_.edited_part(target_part);
    auto target_root = target.document_element();
    const std::string w = word_qualifier(target_root);
    // The ids are read once per composer; afterwards the insert below keeps the set in step with
    // the tree.
    if (!state_.styles_known) {
      for (auto style : target_root.children((w + "style").c_str())) {
        state_.style_ids.insert(style.attribute((w + "styleId").c_str()).value());
      }
      state_.styles_known = true;
    }
    const auto source = parse_part(package_, source_part);
    for (auto style : source.document_element().children((w + "style").c_str())) {
      const std::string id = style.attribute((w + "styleId").c_str()).value();
      // insert reports true only for a new id, so on a clash the definition already present wins:
      // the master's, or that of an earlier appended document.
      if (state_.style_ids.insert(id).second) target_root.append_copy(style);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

Composer::Composer(Package master) : state_(std::make_unique<ComposerState>(std::move(master))) {}
// Defined here because deleting ComposerState needs its complete type.
Composer::~Composer() = default;

// The Incoming lasts for this one expression, so the caller's package is not referred to after the
// call.
void Composer::append(const Package& document) { Incoming(*state_, document).append(); }

Package Composer::result() const {
  // Works on a copy and leaves the state alone, so more documents can be appended afterwards and
  // the result taken again.
  Package out = state_->package;
  out.set(state_->main, write_xml(state_->document));
  // The trees replace the outdated bytes that came with the copied package; relationships and
  // content types follow the same way.
  for (const auto& [part, document] : state_->edited) out.set(part, write_xml(document));
  for (const auto& [part, relationships] : state_->edited_relationships) relationships.store(out);
  state_->relationships.store(out);
  state_->types.store(out);
  return out;
}

}  // namespace tarvena::docx
