// The form's font on Windows: the designed one where it has the glyphs.
#include <gtest/gtest.h>

#include <string>

#include "design_scale.h"
#include "form_font_win32.h"
#include "screen_dc_win32.h"
#include "unique_font_win32.h"

namespace {

FormObject FormWith(const std::string& face, const std::string& charset, const std::string& caption) {
    return ParseFormDescription(
        "object Form1: TForm1\n"
        "  Font.Charset = " +
        charset +
        "\n"
        "  Font.Height = -12\n"
        "  Font.Name = '" +
        face +
        "'\n"
        "  PixelsPerInch = 96\n"
        "  object Label1: TLabel\n"
        "    Caption = '" +
        caption +
        "'\n"
        "  end\n"
        "end\n");
}

// What the font was asked for, not what the mapper made of it.
LOGFONTW Requested(HFONT made) {
    const UniqueFont font(made);
    LOGFONTW requested{};
    EXPECT_EQ(GetObjectW(font.Get(), sizeof requested, &requested), static_cast<int>(sizeof requested));
    return requested;
}

// As Windows' MulDiv rounds, the one rule the program scales by.
int ScreenHeight(int designed) { return DesignScale{ScreenPixelsPerInch(), 96}.Apply(designed); }

TEST(FormFontTest, KeepsTheDesignedFontWhereItHasTheGlyphsOfTheCaptions) {
    const LOGFONTW font = Requested(CreateFormFont(FormWith("Tahoma", "ANSI_CHARSET", "Drag asm file to here.")));
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Tahoma");
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfHeight, ScreenHeight(-12));
}

// U+FFFF is no character: no font has a glyph for it, so neither the
// designed face nor the same face in any charset can draw the caption.
TEST(FormFontTest, FallsBackToTheMessageFontAtTheDesignedHeight) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const LOGFONTW font =
        Requested(CreateFormFont(FormWith("ＭＳ Ｐゴシック", "SHIFTJIS_CHARSET", "Drag \xEF\xBF\xBF here.")));
    EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
    EXPECT_EQ(font.lfCharSet, metrics.lfMessageFont.lfCharSet);
    EXPECT_EQ(font.lfHeight, ScreenHeight(-12));
}

}  // namespace
