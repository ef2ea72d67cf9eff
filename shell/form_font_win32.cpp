// The choice of a form's font, for Windows.
//
// A face that is not installed is replaced by the font mapper's pick for the
// charset, which need not hold the glyphs of the text: Wine picks a Chinese
// font without Latin letters for SHIFTJIS_CHARSET, and the label would show
// empty boxes. So the pick is checked against the text it has to draw.
#include "form_font_win32.h"

#include <algorithm>
#include <string>
#include <vector>

#include "design_scale.h"
#include "screen_dc_win32.h"
#include "unique_font_win32.h"
#include "wide_text_win32.h"

namespace {

BYTE Charset(const std::string& name) {
    if (name == "SHIFTJIS_CHARSET") return SHIFTJIS_CHARSET;
    if (name == "ANSI_CHARSET") return ANSI_CHARSET;
    return DEFAULT_CHARSET;
}

int DesignedHeight(const FormObject& form) {
    const int height = form.Int("Font.Height");
    const int designed = form.Int("PixelsPerInch"), screen = ScreenPixelsPerInch();
    return screen == designed ? height : DesignScale{screen, designed}.Apply(height);
}

// What the form draws in its font: the labels' captions, and the text its
// scaling measures.
std::vector<std::wstring> FormTexts(const FormObject& form) {
    std::vector<std::wstring> texts{L"0"};
    for (const FormObject& child : form.children)
        if (child.className == "TLabel") texts.push_back(ToWide(child.Value("Caption"), CP_UTF8));
    return texts;
}

// Whether the font itself has a glyph for every character (no font linking
// stands in for a missing one when a label draws).
bool HasGlyphsFor(HFONT font, const std::vector<std::wstring>& texts) {
    if (font == nullptr) return false;
    DeviceContext context(font);
    for (const std::wstring& text : texts) {
        if (text.empty()) continue;
        std::vector<WORD> glyphs(text.size());
        if (GetGlyphIndicesW(context.dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
            return false;
        if (std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) != glyphs.end()) return false;
    }
    return true;
}

HFONT CreateFace(const std::wstring& face, BYTE charset, int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

HFONT CreateMessageFont(int height) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = metrics.lfMessageFont;
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWidth = 0;
    return CreateFontIndirectW(&font);
}

}  // namespace

HFONT CreateFormFont(const FormObject& form) {
    const int height = DesignedHeight(form);
    const std::wstring face = ToWide(form.Value("Font.Name"), CP_UTF8);
    const std::vector<std::wstring> texts = FormTexts(form);
    const BYTE charset = Charset(form.Value("Font.Charset"));
    UniqueFont designed(CreateFace(face, charset, height));
    if (HasGlyphsFor(designed.Get(), texts)) return designed.Release();
    if (charset != DEFAULT_CHARSET) {
        UniqueFont anyCharset(CreateFace(face, DEFAULT_CHARSET, height));
        if (HasGlyphsFor(anyCharset.Get(), texts)) return anyCharset.Release();
    }
    return CreateMessageFont(height);
}
