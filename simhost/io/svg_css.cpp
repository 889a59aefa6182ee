/*
 * Parses CSS text into rules and works out the properties that apply to one XML element. Add
 * strips comments, cuts a sheet into preludes and bodies, and files each parsed selector under one
 * lookup key taken from its last compound. Cascade gathers candidates by the element's id, classes
 * and type, confirms them with MatchFrom and writes the declarations into one map, where a later
 * write replaces an earlier one. Every sheet has to be added before Cascade is asked, since
 * Cascade sees only the rules stored so far.
 */
#include "simhost/io/svg_css.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace simhost {
namespace {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n\f"), e = s.find_last_not_of(" \t\r\n\f");
  return b == std::string_view::npos ? "" : std::string(s.substr(b, e - b + 1));
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The text without /* comments */.
std::string WithoutComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 2;
      out += ' ';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The end of the part starting at `i` that ends at the first `stop` outside quotes, parentheses
// and brackets (text.size() when none).
size_t PartEnd(std::string_view text, size_t i, std::string_view stops) {
  // Braces do not count towards the depth, so callers can use them as stops. Inside quotes a
  // backslash skips the next character, so an escaped quote does not end the string. An unmatched
  // closer leaves the depth at 0.
  char quote = 0;
  int depth = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (depth == 0 && stops.find(c) != std::string_view::npos) {
      return i;
    }
  }
  return text.size();
}

bool NameChar(char c) {
  // Bytes from 0x80 up count as name characters, which keeps names in UTF-8 whole.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool HasClass(std::string_view list, std::string_view name) {
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    size_t b = i;
    while (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    // Whole words are compared, so the class "ab" does not satisfy the selector ".a".
    if (i > b && list.substr(b, i - b) == name) return true;
  }
  return false;
}

}  // namespace

std::vector<CssDeclaration> ParseCssDeclarations(std::string_view text) {
  std::vector<CssDeclaration> out;
  std::string clean = WithoutComments(text);
  std::string_view t = clean;
  for (size_t i = 0; i < t.size();) {
    // A ";" inside parentheses or quotes does not end a declaration, so
    // url(data:image/png;base64,...) stays in one piece.
    size_t end = PartEnd(t, i, ";");
    std::string_view decl = t.substr(i, end - i);
    i = end + 1;
    size_t colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    CssDeclaration d;
    d.property = Lower(Trim(decl.substr(0, colon)));
    d.value = Trim(decl.substr(colon + 1));
    // Blanks around the word are allowed, as in "red ! important". The value is cut at the last
    // "!", and one that is then empty drops the declaration below.
    if (size_t bang = d.value.rfind('!'); bang != std::string::npos && Lower(Trim(d.value.substr(bang + 1))) == "important") {
      d.important = true;
      d.value = Trim(d.value.substr(0, bang));
    }
    if (d.property.empty() || d.value.empty()) continue;
    out.push_back(std::move(d));
  }
  return out;
}

// Returns false at the first thing it cannot read and may leave `out` half filled by then, so the
// caller passes a fresh Selector each time and drops the rule on failure.
bool CssStyleSheet::ParseSelector(std::string_view text, Selector* out) const {
  std::string t = Trim(text);
  size_t i = 0;
  bool child = false;
  int ids = 0, classes = 0, types = 0;
  while (i < t.size()) {
    if (std::isspace(static_cast<unsigned char>(t[i]))) {
      ++i;
      continue;
    }
    if (t[i] == '>') {
      // A ">" needs a compound on its left and may not follow another ">"; one left over at the
      // end is caught by the last check.
      if (out->parts.empty() || child) return false;
      child = true;
      ++i;
      continue;
    }
    Compound c;
    c.childOfLeft = child;
    child = false;
    bool any = false;
    if (t[i] == '*') {
      ++i;
      any = true;
    } else if (NameChar(t[i])) {
      size_t b = i;
      while (i < t.size() && NameChar(t[i])) ++i;
      c.type = t.substr(b, i - b);
      ++types;
      any = true;
    }
    while (i < t.size() && (t[i] == '#' || t[i] == '.' || t[i] == '[')) {
      char kind = t[i++];
      if (kind == '[') {
        size_t close = t.find(']', i);
        if (close == std::string::npos) return false;
        std::string inner = t.substr(i, close - i);
        i = close + 1;
        size_t eq = inner.find('=');
        std::string name = Trim(inner.substr(0, eq));
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) { return NameChar(ch) || ch == ':'; }))
          return false;
        // The marker stands for an attribute given without "=", where mere presence is enough;
        // MatchesCompound tests for the same string.
        std::string value = "\x01";
        if (eq != std::string::npos) {
          // Operators such as "~=" or "^=" would need other comparisons than equality, so the
          // selector is refused and not matched wrongly.
          if (eq > 0 && std::string("~|^$*").find(inner[eq - 1]) != std::string::npos) return false;
          value = Trim(inner.substr(eq + 1));
          if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        }
        c.attributes.emplace_back(name, value);
        ++classes;
        any = true;
        continue;
      }
      size_t b = i;
      while (i < t.size() && NameChar(t[i])) ++i;
      if (i == b) return false;
      if (kind == '#') {
        c.id = t.substr(b, i - b);
        ++ids;
      } else {
        c.classes.push_back(t.substr(b, i - b));
        ++classes;
      }
      any = true;
    }
    if (!any) return false;  // a pseudo-class, a sibling combinator or something else unknown
    // A compound has to end at a blank, a ">" or the end of the text. In "a:hover" the type stops
    // at ":", and the selector fails here.
    if (i < t.size() && !std::isspace(static_cast<unsigned char>(t[i])) && t[i] != '>') return false;
    out->parts.push_back(std::move(c));
  }
  if (out->parts.empty() || child || out->parts.size() > 32) return false;
  // "#a .b rect" gives 1 * 10000 + 1 * 100 + 1 = 10101. The caps of 99 stop a hundred types from
  // counting as a class, or a hundred classes as an id.
  out->specificity = ids * 10000 + std::min(classes, 99) * 100 + std::min(types, 99);
  return true;
}

void CssStyleSheet::Add(std::string_view sheet) {
  std::string clean = WithoutComments(sheet);
  std::string_view t = clean;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size()) break;
    if (t.compare(i, 4, "<!--") == 0 || t.compare(i, 3, "-->") == 0) {
      i += t[i] == '<' ? 4 : 3;
      continue;
    }
    size_t open = PartEnd(t, i, "{;");
    if (t[i] == '@') {
      // An at-rule: up to its ";", or its whole block with the blocks inside.
      if (open >= t.size() || t[open] == ';') {
        i = open + 1;
        continue;
      }
      // Braces are counted so that the rules nested in the block are skipped with it. With a
      // closing brace missing, `j` reaches the end and the rest of the sheet is dropped.
      int depth = 0;
      size_t j = open;
      for (; j < t.size(); ++j) {
        if (t[j] == '{') ++depth;
        if (t[j] == '}' && --depth == 0) break;
      }
      i = j + 1;
      continue;
    }
    if (open >= t.size()) break;
    if (t[open] == ';') {  // a stray declaration outside any block
      i = open + 1;
      continue;
    }
    size_t close = PartEnd(t, open + 1, "}");
    std::string_view prelude = t.substr(i, open - i);
    std::string_view body = t.substr(open + 1, close - open - 1);
    i = close + 1;
    std::vector<Selector> list;
    bool valid = true;
    // The loop also runs at s == size, so a trailing comma as in "a, {" yields an empty selector,
    // which fails and takes the rule with it.
    for (size_t s = 0; s <= prelude.size();) {
      size_t comma = PartEnd(prelude, s, ",");
      Selector sel;
      if (!ParseSelector(prelude.substr(s, comma - s), &sel)) valid = false;
      list.push_back(std::move(sel));
      s = comma + 1;
    }
    if (!valid) {
      // The whole list counts as skipped, including selectors in it that could be read.
      skipped_ += list.size();
      continue;
    }
    size_t rule = rules_.size();
    rules_.push_back({ParseCssDeclarations(body)});
    for (Selector& sel : list) {
      sel.rule = rule;
      size_t index = selectors_.size();
      // Each selector goes into exactly one index, under the most telling part of its last
      // compound. One class is enough as a key, because MatchesCompound checks the others; a
      // compound with attributes alone lands in universal_.
      const Compound& last = sel.parts.back();
      if (!last.id.empty()) byId_[last.id].push_back(index);
      else if (!last.classes.empty()) byClass_[last.classes[0]].push_back(index);
      else if (!last.type.empty()) byType_[last.type].push_back(index);
      else universal_.push_back(index);
      selectors_.push_back(std::move(sel));
    }
  }
}

bool CssStyleSheet::MatchesCompound(const Compound& c, const pugi::xml_node& e) {
  if (e.type() != pugi::node_element) return false;
  // The tag name is compared as written, prefix included and case kept.
  if (!c.type.empty() && c.type != e.name()) return false;
  if (!c.id.empty() && c.id != e.attribute("id").value()) return false;
  for (const std::string& name : c.classes)
    if (!HasClass(e.attribute("class").value(), name)) return false;
  for (const auto& [name, value] : c.attributes) {
    pugi::xml_attribute a = e.attribute(name.c_str());
    if (!a || (value != "\x01" && value != a.value())) return false;
  }
  return true;
}

// Right to left. A compound that finds no ancestor to match fails for every element above too,
// so no descendant combinator further left need try another ancestor: the work stays linear in
// the depth.
CssStyleSheet::Match CssStyleSheet::MatchFrom(const Selector& s, size_t k, const pugi::xml_node& e) {
  // No tells the caller that an ancestor further up may still match; NeverAbove tells it to stop
  // looking.
  if (!MatchesCompound(s.parts[k], e)) return Match::No;
  if (k == 0) return Match::Yes;
  // A child combinator tries the direct parent alone. Its No travels back to the nearest
  // descendant loop on the right, which then tries the next ancestor.
  if (s.parts[k].childOfLeft) {
    pugi::xml_node p = e.parent();
    if (p.type() != pugi::node_element) return Match::NeverAbove;
    return MatchFrom(s, k - 1, p);
  }
  for (pugi::xml_node p = e.parent(); p.type() == pugi::node_element; p = p.parent()) {
    Match m = MatchFrom(s, k - 1, p);
    if (m != Match::No) return m;
  }
  return Match::NeverAbove;
}

std::map<std::string, std::string> CssStyleSheet::Cascade(const pugi::xml_node& e) const {
  std::map<std::string, std::string> p;
  // All attributes go in, not just presentation ones, so callers read "x", "d" or "viewBox" from
  // the same map. Attribute names keep their case, while declared properties are in lower case.
  for (const pugi::xml_attribute& a : e.attributes()) p[a.name()] = a.value();
  std::vector<CssDeclaration> inline_ = ParseCssDeclarations(e.attribute("style").value());
  // (specificity, selector index) of the rules that match, in cascade order.
  std::vector<std::pair<int, size_t>> matched;
  if (!selectors_.empty()) {
    auto consider = [&](const std::vector<size_t>& candidates) {
      for (size_t index : candidates)
        if (MatchFrom(selectors_[index], selectors_[index].parts.size() - 1, e) == Match::Yes)
          matched.emplace_back(selectors_[index].specificity, index);
    };
    if (const char* id = e.attribute("id").value(); *id != 0)
      if (auto it = byId_.find(id); it != byId_.end()) consider(it->second);
    std::string_view classes = e.attribute("class").value();
    for (size_t i = 0; i < classes.size();) {
      while (i < classes.size() && std::isspace(static_cast<unsigned char>(classes[i]))) ++i;
      size_t b = i;
      while (i < classes.size() && !std::isspace(static_cast<unsigned char>(classes[i]))) ++i;
      if (i > b)
        if (auto it = byClass_.find(std::string(classes.substr(b, i - b))); it != byClass_.end()) consider(it->second);
    }
    if (auto it = byType_.find(e.name()); it != byType_.end()) consider(it->second);
    consider(universal_);
    // Pairs sort by specificity, then by selector index, so the later of two equal selectors is
    // applied last and wins. The unique step removes repeats, as from class="a a", which looks up
    // the same list twice.
    std::sort(matched.begin(), matched.end());
    matched.erase(std::unique(matched.begin(), matched.end()), matched.end());
  }
  // The normal declarations are written in full before the important ones. A sheet's "fill: red
  // !important" therefore replaces the style attribute's "fill: blue", which was written in the
  // first pass.
  for (bool important : {false, true}) {
    for (const auto& [specificity, index] : matched)
      for (const CssDeclaration& d : rules_[selectors_[index].rule].declarations)
        if (d.important == important) p[d.property] = d.value;
    for (const CssDeclaration& d : inline_)
      if (d.important == important) p[d.property] = d.value;
  }
  return p;
}

}  // namespace simhost
