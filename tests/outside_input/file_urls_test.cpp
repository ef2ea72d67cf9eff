// Dropped and pasted URLs: a table of the cases that matter, and random
// names and URLs held against GLib, which GTK file managers encode with.
#include "file_urls.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <memory>

#include "random_names.h"

namespace {

struct UrlCase {
    const char* url;
    const char* name;  // nullptr: no name, the URL is shown as written
};

const UrlCase kUrlCases[] = {
    {"file:///home/me/tune.asm", "/home/me/tune.asm"},
    {"file://localhost/a.asm", "/a.asm"},
    {"FILE:///a.asm", "/a.asm"},
    {"file:/a.asm", "/a.asm"},
    {"file:///s/caf%C3%A9%20%26%22%0A%FF.asm", "/s/caf\xc3\xa9 &\"\n\xff.asm"},
    {"file:///caf%c3%a9", "/caf\xc3\xa9"},
    {"file:///a!$&'()*+,;=:@~.asm", "/a!$&'()*+,;=:@~.asm"},
    // What Qt and KDE leave raw stands for itself.
    {"file:///s/tune%20[final].asm", "/s/tune [final].asm"},
    {"file:///s/a{b}|c^`\\.asm", "/s/a{b}|c^`\\.asm"},
    {"file:///s/a b.asm", "/s/a b.asm"},
    {"file:///s/caf\xc3\xa9.asm", "/s/caf\xc3\xa9.asm"},
    // An escaped '/' is in no name; a NUL ends a name.
    {"file:///a%2Fb", nullptr},
    {"file:///a%2f..%2F..%2Fetc%2Fpasswd", nullptr},
    {"file:///a%00.asm", nullptr},
    // A '%' that escapes no byte would make up another name's bytes.
    {"file:///a%zz.asm", nullptr},
    {"file:///s/50%off.asm", nullptr},
    {"file:///a%4", nullptr},
    {"file:///a%", nullptr},
    {"file:///a%%41", nullptr},
    {"file:///a.asm#x", nullptr},
    {"file:///a.asm?x", nullptr},
    {"file:///a\tb", nullptr},
    {"sftp://host/a.asm", nullptr},
    {"file://far/a.asm", nullptr},
    {"file://", nullptr},
    {"file:", nullptr},
    {"/a.asm", nullptr},
};

TEST(FileUrlsTest, UrlNamesItsFileAndNothingElse) {
    for (const UrlCase& row : kUrlCases) {
        const ExactName name = NameOfUrl(row.url);
        EXPECT_EQ(name.exact, row.name != nullptr) << row.url;
        EXPECT_EQ(name.path, row.name != nullptr ? row.name : row.url) << row.url;
    }
}

TEST(FileUrlsTest, ListLinesAreTrimmedAndBlankOnesSkipped) {
    const std::vector<ExactName> names =
        NamesOfUriList("# comment\r\nfile:///b\r\n  file:///a \t\r\n\r\n \t \nfile:///c\n\nfile:///d%2Fe\n#x");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].path, "/b");
    EXPECT_EQ(names[1].path, "/a");
    EXPECT_EQ(names[2].path, "/c");
    EXPECT_FALSE(names[3].exact);
    EXPECT_EQ(names[3].path, "file:///d%2Fe");
    EXPECT_TRUE(NamesOfUriList("").empty());
    EXPECT_TRUE(NamesOfUriList("\r\n \n").empty());
}

struct GFree {
    void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

// GLib's name for a URL, when it gives one and names a local file.
std::optional<std::string> GlibName(const std::string& url) {
    GError* error = nullptr;
    char* host = nullptr;
    GText name(g_filename_from_uri(url.c_str(), &host, &error));
    const GText hostName(host);
    if (error != nullptr) g_error_free(error);
    if (!name || (hostName && std::string(hostName.get()) != "localhost")) return std::nullopt;
    return std::string(name.get());
}

// What GTK file managers drop: g_filename_to_uri of the file's name, for
// random absolute names; each comes back as itself.
TEST(FileUrlsPeerTest, GlibUrlsComeBackAsTheirNames) {
    RandomNames random(1217);
    std::size_t compared = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string name = "/" + random.Next(12);
        GError* error = nullptr;
        const GText url(g_filename_to_uri(name.c_str(), nullptr, &error));
        ASSERT_TRUE(url) << name;
        const ExactName got = NameOfUrl(url.get());
        ASSERT_TRUE(got.exact) << url.get();
        ASSERT_EQ(got.path, name) << url.get();
        ++compared;
    }
    std::printf("compared %zu GLib URLs\n", compared);
}

// Random URL texts: every one taken as a name is one GLib takes as the
// same name; GLib may take more (a raw '?' or control byte, another host),
// never a different name.
TEST(FileUrlsPeerTest, NameTakenIsTheNameGlibReads) {
    RandomNames random(171217);
    std::size_t taken = 0, compared = 0;
    for (int i = 0; i < 40000; ++i) {
        std::string path = random.Next(10);
        // Escapes, some of them broken, among the random bytes.
        for (std::size_t at = 0; at < path.size(); at += 3)
            if (path[at] == 'e') path.replace(at, 1, i % 2 == 0 ? "%2F" : i % 3 == 0 ? "%4" : "%41");
        const std::string url = (i % 5 == 0 ? "file://localhost/" : "file:///") + path;
        const ExactName ours = NameOfUrl(url);
        ++compared;
        if (!ours.exact) continue;
        ++taken;
        const std::optional<std::string> theirs = GlibName(url);
        ASSERT_TRUE(theirs.has_value()) << url;
        ASSERT_EQ(ours.path, *theirs) << url;
    }
    std::printf("compared %zu URLs with GLib, %zu of them taken as names\n", compared, taken);
}

}  // namespace
