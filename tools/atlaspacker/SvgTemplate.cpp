/*
 * Keeps an SVG text and makes the text of single frames from it. The frame count is read once, at
 * construction, from the root tag; a count of zero marks a plain picture, which expansion returns
 * unchanged. For a template, expansion copies the text piece by piece and puts the formatted value
 * of each expression in place of its placeholder.
 */
#include "SvgTemplate.h"

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "Expression.h"

namespace atlaspacker {

SvgTemplate::SvgTemplate(std::string text) : text_(std::move(text)) {
    static const std::regex root(R"(<svg\b[^>]*>)");
    static const std::regex frames(R"(\bdata-frames\s*=\s*["']([^"']*)["'])");
    std::smatch rootMatch;
    if (!std::regex_search(text_, rootMatch, root)) {
        return;
    }
    // Only the root tag is searched, so a data-frames on an inner element has no effect.
    std::string rootTag = rootMatch.str();
    std::smatch framesMatch;
    if (!std::regex_search(rootTag, framesMatch, frames)) {
        return;
    }
    std::string value = framesMatch.str(1);
    static const std::regex whole(R"(\d{1,4})");
    // The pattern is tested first, so stoi sees one to four digits and cannot throw; "0" and "000"
    // then fail the second test.
    if (!std::regex_match(value, whole) || std::stoi(value) < 1) {
        throw std::runtime_error("data-frames=\"" + value + "\" is not a frame count from 1 to 9999");
    }
    frames_ = std::stoi(value);
}

std::string SvgTemplate::expand(int frame) const {
    if (!isAnimation()) {
        return text_;
    }
    // For frames 0 to n - 1, t stays below 1: the last of 12 frames has t = 11 / 12, so a loop
    // does not show its first pose twice.
    Expression::Variables vars{
        {"f", frame}, {"n", frames_}, {"t", static_cast<double>(frame) / static_cast<double>(frames_)}};
    std::string out;
    out.reserve(text_.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = text_.find("${", pos);
        if (open == std::string::npos) {
            out.append(text_, pos, std::string::npos);
            return out;
        }
        // The first closing brace ends the placeholder, so an expression cannot contain one.
        std::size_t close = text_.find('}', open + 2);
        if (close == std::string::npos) {
            throw std::runtime_error("unterminated ${ at offset " + std::to_string(open));
        }
        out.append(text_, pos, open - pos);
        out += Expression::format(
            Expression::evaluate(std::string_view(text_).substr(open + 2, close - open - 2), vars));
        pos = close + 1;
    }
}

std::string SvgTemplate::frameName(const std::string& name, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame + 1);
    return name + digits;
}

}  // namespace atlaspacker
