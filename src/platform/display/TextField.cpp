/*
 * Lays out a string in a box with SDL_ttf and keeps the result as a white texture, which render()
 * draws tinted with the field's colour. Setters that affect the layout only mark it as out of
 * date; update() does the work once, when the field is next drawn or asked for its lines, font
 * size or text bounds. It picks the size, wraps, draws the lines on a canvas and copies that into
 * the texture.
 */
#include "platform/display/TextField.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/display/FontRegistry.h"
#include "platform/display/Renderer.h"

namespace platform::display {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for the bytes of non-ASCII UTF-8 text.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty())
        return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

// Takes CR LF, CR and LF each as one break and yields at least one entry: "a\r\nb\n" gives "a",
// "b" and an empty last one, so blank lines keep their place.
std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Fills lines greedily, word by word, measuring the whole candidate line each time. With room for
// seven characters of equal width, "one two three" gives "one two" and "three". A word is never
// split: one wider than the box stays whole on its own line.
std::vector<std::string> wrap(TTF_Font* font, const std::string& text, float width) {
    std::vector<std::string> lines;
    for (const std::string& para : paragraphs(text)) {
        std::string line;
        std::size_t pos = 0;
        bool any = false;
        while (pos <= para.size()) {
            std::size_t end = para.find(' ', pos);
            if (end == std::string::npos)
                end = para.size();
            const std::string word = para.substr(pos, end - pos);
            const std::string candidate = any ? line + " " + word : word;
            if (!any || textWidth(font, candidate) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            any = true;
            pos = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

HAlign hAlignFromName(std::string_view name, HAlign fallback) {
    const std::string n = lower(name);
    if (n == "left")
        return HAlign::Left;
    if (n == "center" || n == "centre")
        return HAlign::Center;
    if (n == "right")
        return HAlign::Right;
    return fallback;
}

VAlign vAlignFromName(std::string_view name, VAlign fallback) {
    const std::string n = lower(name);
    if (n == "top")
        return VAlign::Top;
    if (n == "center" || n == "centre" || n == "middle")
        return VAlign::Center;
    if (n == "bottom")
        return VAlign::Bottom;
    return fallback;
}

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::uint32_t color, bool bold)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF),
      bold_(bold),
      w_(std::max(0.f, width)),
      h_(std::max(0.f, height)) {
    setTouchable(false);
}

void TextField::changed() {
    dirty_ = true;
    contentChanged();
}

void TextField::setText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    changed();
}
void TextField::setFontName(std::string name) {
    if (name == fontName_)
        return;
    fontName_ = std::move(name);
    changed();
}
void TextField::setFontSize(float size) {
    if (size == fontSize_)
        return;
    fontSize_ = size;
    changed();
}
void TextField::setColor(std::uint32_t rgb) {
    if ((rgb & 0xFFFFFF) == color_)
        return;
    color_ = rgb & 0xFFFFFF;
    contentChanged();  // the colour tints the cached picture; no new texture
}
void TextField::setBold(bool bold) {
    if (bold == bold_)
        return;
    bold_ = bold;
    changed();
}
void TextField::setHAlign(HAlign a) {
    if (a == hAlign_)
        return;
    hAlign_ = a;
    changed();
}
void TextField::setVAlign(VAlign a) {
    if (a == vAlign_)
        return;
    vAlign_ = a;
    changed();
}
void TextField::setAutoScale(bool on) {
    if (on == autoScale_)
        return;
    autoScale_ = on;
    changed();
}
void TextField::setWidth(float w) {
    // Clamped before the comparison, so a negative width on a field already at 0 changes nothing.
    w = std::max(0.f, w);
    if (w == w_)
        return;
    w_ = w;
    changed();
}
void TextField::setHeight(float h) {
    h = std::max(0.f, h);
    if (h == h_)
        return;
    h_ = h;
    changed();
}

int TextField::renderedFontSize() {
    update();
    return renderedSize_;
}

const std::vector<std::string>& TextField::lines() {
    update();
    return lines_;
}

Rectangle TextField::textBounds() {
    update();
    return textBounds_;
}

void TextField::update() {
    if (!dirty_)
        return;
    // Cleared up front: when a step below gives up, the field stays without a texture until a
    // setter marks it again, rather than trying on every frame.
    dirty_ = false;
    texture_.reset();
    lines_.clear();
    textBounds_ = {};
    renderedSize_ = 0;
    // The canvas is rounded up to whole pixels, so a width of 100.2 gets 101, while wrapping and
    // fitting use the exact width.
    const int boxW = static_cast<int>(std::ceil(w_)), boxH = static_cast<int>(std::ceil(h_));
    int size = static_cast<int>(std::lround(fontSize_));
    if (text_.empty() || size <= 0 || boxW <= 0 || boxH <= 0)
        return;

    FontRegistry& fonts = FontRegistry::shared();
    bool boldFace = false;
    const std::string path = fonts.resolve(fontName_, bold_, &boldFace);
    // Synthetic bold is added only when the resolved font is not a bold face already, or the
    // strokes would be thickened twice.
    const int style = (bold_ && !boldFace) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;

    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    int lineSkip = 0, lineHeight = 0, maxWidth = 0;
    // With auto-scale on, the text is wrapped and measured afresh at each smaller size, until it
    // fits both ways or the size reaches 1. With it off, the first pass stands even if the text
    // overflows.
    for (;; --size) {
        font = fonts.open(path, size);
        if (!font)
            return;
        TTF_SetFontStyle(font, style);
        lines = wrap(font, text_, w_);
        lineSkip = TTF_FontLineSkip(font);
        lineHeight = TTF_FontHeight(font);
        maxWidth = 0;
        for (const auto& l : lines) maxWidth = std::max(maxWidth, textWidth(font, l));
        // The last line counts its full height instead of a line skip: three lines with skip 30
        // and height 28 take 2 * 30 + 28 = 88.
        const int total = lineSkip * (static_cast<int>(lines.size()) - 1) + lineHeight;
        if (!autoScale_ || size <= 1 || (maxWidth <= w_ && total <= h_))
            break;
    }
    renderedSize_ = size;
    lines_ = lines;
    const int total = lineSkip * (static_cast<int>(lines.size()) - 1) + lineHeight;

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas)
        return;
    SDL_FillRect(canvas, nullptr, 0);
    int top = 0;
    // Text taller than the box gets a negative top: 88 in a box of 50 gives -19 when centred, and
    // the blit cuts off what lies outside.
    if (vAlign_ == VAlign::Center)
        top = (boxH - total) / 2;
    if (vAlign_ == VAlign::Bottom)
        top = boxH - total;
    // The start values are crossed on purpose: if no line is drawn, maxX > minX fails and the
    // bounds stay empty.
    float minX = static_cast<float>(boxW), maxX = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const int y = top + static_cast<int>(i) * lineSkip;
        if (l.empty())
            continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, l.c_str(), white);
        if (!glyphs)
            continue;
        int x = 0;
        if (hAlign_ == HAlign::Center)
            x = (boxW - glyphs->w) / 2;
        if (hAlign_ == HAlign::Right)
            x = boxW - glyphs->w;
        minX = std::min(minX, static_cast<float>(x));
        maxX = std::max(maxX, static_cast<float>(x + glyphs->w));
        SDL_Rect dst{x, y, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
        SDL_FreeSurface(glyphs);
    }
    if (maxX > minX)
        textBounds_ = {minX, static_cast<float>(top), maxX - minX, static_cast<float>(total)};

    // Blending onto the cleared canvas scales the colour by coverage as well: a half covered pixel
    // holds about 128 in all four channels. Only its alpha is kept, or the edges would come out
    // too dark when drawn.
    platform::Bitmap img;
    img.width = boxW;
    img.height = boxH;
    img.rgba.resize(static_cast<std::size_t>(boxW) * boxH * 4);
    SDL_LockSurface(canvas);
    for (int row = 0; row < boxH; ++row) {
        const auto* src =
            static_cast<const std::uint8_t*>(canvas->pixels) + static_cast<std::size_t>(row) * canvas->pitch;
        std::uint8_t* dst = &img.rgba[static_cast<std::size_t>(row) * boxW * 4];
        for (int col = 0; col < boxW; ++col) {
            // The glyphs are white; their coverage is the alpha, and the field's colour tints them.
            dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col * 4 + 3];
        }
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    texture_ = Texture::fromImage(std::move(img));
}

void TextField::render(Renderer& renderer, const Matrix& matrix, float alpha) {
    update();
    if (!texture_)
        return;
    renderer.drawQuad(texture_.get(), matrix, {0, 0, texture_->width(), texture_->height()}, color_, alpha);
}

}  // namespace platform::display
