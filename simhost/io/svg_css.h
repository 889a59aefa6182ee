// The style sheets of an SVG file (<style> elements) and its style attributes, as Inkscape and
// Illustrator write them: rules of selector lists and declarations. Selectors are compounds of
// a type or "*", "#id", ".class" and "[attribute]" or "[attribute=value]" joined by descendant
// (blank) and child (">") combinators; a rule with any other selector is left out whole, as CSS
// leaves out a rule it cannot read. At-rules (@media, @font-face, @import) are skipped.
//
// The cascade of one element (Cascade): presentation attributes first, then the sheets' normal
// declarations by specificity and order, the style attribute, the sheets' !important
// declarations, and the style attribute's !important ones last. Matching is linear in the
// element's depth for each candidate rule: rules are looked up by the id, class or type of their
// last compound.
#pragma once
#include <pugixml.hpp>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace simhost {

struct CssDeclaration {
  std::string property;  // in lower case
  std::string value;     // without "!important" and the blanks around it
  bool important = false;
};

// The declarations of a block or a style attribute ("fill: red; stroke: blue !important").
std::vector<CssDeclaration> ParseCssDeclarations(std::string_view text);

class CssStyleSheet {
 public:
  // Adds the rules of one sheet, after those already read.
  void Add(std::string_view text);
  size_t RuleCount() const { return rules_.size(); }
  // How many selectors were left out because they use what this reader does not match.
  size_t SkippedSelectors() const { return skipped_; }

  // The element's properties: attributes, sheet rules and style attribute in cascade order.
  std::map<std::string, std::string> Cascade(const pugi::xml_node& element) const;

 private:
  struct Compound {
    std::string type;  // empty for "*" or none
    std::string id;
    std::vector<std::string> classes;
    std::vector<std::pair<std::string, std::string>> attributes;  // name, value ("\x01" for any)
    bool childOfLeft = false;  // joined to the compound on its left by ">"
  };
  struct Selector {
    std::vector<Compound> parts;  // left to right
    int specificity = 0;          // ids * 10000 + classes and attributes * 100 + types
    size_t rule = 0;
  };
  struct Rule {
    std::vector<CssDeclaration> declarations;
  };
  enum class Match { Yes, No, NeverAbove };

  bool ParseSelector(std::string_view text, Selector* out) const;
  static bool MatchesCompound(const Compound& c, const pugi::xml_node& e);
  static Match MatchFrom(const Selector& s, size_t k, const pugi::xml_node& e);

  std::vector<Rule> rules_;
  std::vector<Selector> selectors_;
  std::unordered_map<std::string, std::vector<size_t>> byId_, byClass_, byType_;
  std::vector<size_t> universal_;
  size_t skipped_ = 0;
};

}  // namespace simhost
