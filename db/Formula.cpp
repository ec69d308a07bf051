/*
 * Turns a formula text into atom counts per element, and such counts into a mass. The parser is a
 * recursive descent with one shared position: group reads a run of parts and calls itself for a
 * bracket, element reads one symbol, and count reads the number after a part. An empty result
 * passes straight up through the calls, so one bad character voids the whole formula.
 */
#include "db/Formula.h"

#include <cctype>
#include <vector>

namespace {

class FormulaParser {
  public:
    FormulaParser(const std::string& text, const std::map<std::string, double>& weights)
        : text_(text), weights_(weights) {}

    std::optional<AtomCounts> parse() {
        auto atoms = group();
        // The outermost group also stops at a closing bracket, so text left over here means an
        // unmatched one, as in "H2)O".
        if (!atoms || pos_ != text_.size()) return std::nullopt;
        return atoms;
    }

  private:
    // A run of elements and bracketed groups, up to a closing bracket or the end.
    std::optional<AtomCounts> group() {
        AtomCounts atoms;
        while (pos_ < text_.size() && text_[pos_] != ')') {
            std::optional<AtomCounts> part;
            if (text_[pos_] == '(') {
                ++pos_;
                part = group();
                if (!part || pos_ >= text_.size() || text_[pos_] != ')') return std::nullopt;
                ++pos_;
            } else {
                part = element();
            }
            if (!part) return std::nullopt;
            const double times = count();
            // For "Fe(NO3)3" the inner group returns N 1 and O 3, and times 3 adds N 3 and O 9 to
            // the Fe 1 already counted. Adding lets a repeated symbol sum up.
            for (const auto& [symbol, n] : *part) atoms[symbol] += n * times;
        }
        return atoms;
    }

    std::optional<AtomCounts> element() {
        if (!std::isupper(static_cast<unsigned char>(text_[pos_]))) return std::nullopt;
        std::string symbol(1, text_[pos_++]);
        // Case decides where a symbol ends: "Co" is one element, "CO" is two.
        if (pos_ < text_.size() && std::islower(static_cast<unsigned char>(text_[pos_])))
            symbol += text_[pos_++];
        if (!weights_.contains(symbol)) return std::nullopt;
        return AtomCounts{{symbol, 1}};
    }

    double count() {
        size_t start = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ == start ? 1 : std::stod(text_.substr(start, pos_ - start));
    }

    const std::string& text_;
    const std::map<std::string, double>& weights_;
    size_t pos_ = 0;
};

} // namespace

std::optional<AtomCounts> parseFormula(const std::string& formula,
                                       const std::map<std::string, double>& atomicWeights) {
    if (formula.empty()) return std::nullopt;
    return FormulaParser(formula, atomicWeights).parse();
}

double formulaMass(const AtomCounts& atoms, const std::map<std::string, double>& atomicWeights) {
    double mass = 0;
    // at throws for a symbol without a weight, so the weights must cover the symbols the atoms
    // were parsed with.
    for (const auto& [symbol, n] : atoms) mass += n * atomicWeights.at(symbol);
    return mass;
}
