// The Hubserve's comparison of protected paths: which agent types read their
// paths as Windows paths (checked against the data-agent catalogue), where a
// path lies with regard to a folder (a Windows name by case alone, no other
// mapping), what a pattern matches and selects, the folder on the way to a
// path, and which paths hold a "." or ".." segment.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "services/AppTypes.h"
#include "ysdk/Paths.h"

namespace paths_test {

using ysdk::paths::Family;
using ysdk::paths::Place;

// Every agent type of both catalogues whose type name marks Windows reads
// Windows paths, and no other one.
TEST(PathsTest, TheCatalogueNamesTheWindowsAgents) {
    for (std::span<const YCLAppType> catalogue : {std::span<const YCLAppType>(YCL_suppAppTypes),
                                                  std::span<const YCLAppType>(YCL_suppAppTypeslessThanREL_8)}) {
        for (const YCLAppType& type : catalogue) {
            const bool windows = std::string(type.name).find("WIN") != std::string::npos;
            EXPECT_EQ(ysdk::paths::familyOf(type.appType), windows ? Family::Windows : Family::Posix) << type.name;
        }
    }
}

TEST(PathsTest, WhereAPathLies) {
    const struct {
        Family family;
        const char* path;
        const char* folder;
        Place place;
    } cases[] = {
        {Family::Windows, "D:\\Shares", "D:\\Shares", Place::Same},
        {Family::Windows, "D:\\Shares\\a.txt", "d:/shares/", Place::Within},
        {Family::Windows, "D:\\Shares\\Finance\\a.txt", "D:\\Shares", Place::Deeper},
        {Family::Windows, "D:\\SharesX", "D:\\Shares", Place::Outside},
        {Family::Windows, "D:\\Shares", "D:\\Shares\\Finance", Place::Outside},
        {Family::Windows, "D:\\Shares", "D:\\", Place::Within},
        {Family::Windows, "D:\\", "d:", Place::Same},
        {Family::Windows, "D:\\", "\\", Place::Within},
        {Family::Windows, "\\D:\\Shares", "D:\\Shares", Place::Same},
        {Family::Windows, "C:\\Shares", "D:\\", Place::Outside},
        {Family::Windows, "\\\\server\\share\\a.txt", "\\\\SERVER\\share", Place::Within},
        {Family::Windows, "\\\\server\\share", "\\", Place::Deeper},
        {Family::Windows, "D:\\ΣΟΦΙΑ\\Ärger.txt", "d:\\σοφια", Place::Within},
        {Family::Windows, "D:\\Σοφίας", "d:\\σοφιας", Place::Outside},
        // Case alone: simple case folding, one character for one.
        {Family::Windows, "D:\\Straße", "D:\\STRAẞE", Place::Same},
        {Family::Windows, "D:\\ǅ\\a", "d:\\ǆ", Place::Within},
        {Family::Windows, "D:\\Straße", "D:\\STRASSE", Place::Outside},
        {Family::Windows, "D:\\Straße", "D:\\strasse", Place::Outside},
        // No compatibility form, nothing dropped, nothing beyond ASCII taken for an ASCII letter.
        {Family::Windows, "D:\\ＳＨＡＲＥＳ\\x", "D:\\Shares", Place::Outside},
        {Family::Windows, "D:\\Shares", "D:\\ｓｈａｒｅｓ", Place::Outside},
        {Family::Windows, "D:\\ﬁles", "D:\\files", Place::Outside},
        {Family::Windows, "D:\\x²", "D:\\x2", Place::Outside},
        {Family::Windows, "D:\\Sha\u200Bres", "D:\\Shares", Place::Outside},
        {Family::Windows, "D:\\Shares\u00AD", "D:\\Shares", Place::Outside},
        {Family::Windows, "D:\\Shareſ\\x", "D:\\Shares", Place::Outside},
        {Family::Windows, "D:\\\u212AB", "D:\\kb", Place::Outside},
        {Family::Windows, "D:\\I", "D:\\ı", Place::Outside},
        {Family::Windows, "D:\\i", "D:\\İ", Place::Outside},
        {Family::Windows, "D:\\ſ", "D:\\ſ", Place::Same},
        // A byte that is no UTF-8 is a character equal only to itself.
        {Family::Windows, "D:\\a\xff\\b", "d:\\A\xff", Place::Within},
        {Family::Windows, "D:\\a\xff", "D:\\a\xfe", Place::Outside},
        {Family::Windows, "\\\\server", "\\", Place::Within},
        {Family::Posix, "/var/www", "/var/www/", Place::Same},
        {Family::Posix, "/var/www/html", "/var/www", Place::Within},
        {Family::Posix, "/var/www/html/a", "/", Place::Deeper},
        {Family::Posix, "/var", "/", Place::Within},
        {Family::Posix, "/", "/", Place::Same},
        {Family::Posix, "/var/www", "/var/WWW", Place::Outside},
        {Family::Posix, "/var/wwwX", "/var/www", Place::Outside},
        {Family::Posix, "/var/www\\html", "/var/www", Place::Outside},
        {Family::Posix, "/var/www/a\\b", "/var/www", Place::Within},
        {Family::Posix, "/var/www\\html", "/var/www\\", Place::Outside},
        {Family::Posix, "/srv/Straße", "/srv/straße", Place::Outside},
        {Family::Posix, "/srv/\xff/a", "/srv/\xff", Place::Within},
        {Family::Posix, "/var//www", "/var", Place::Within},
        {Family::Posix, "/var//www/x", "/var", Place::Deeper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ysdk::paths::placeOf(c.family, c.path, c.folder), c.place) << c.path << " and " << c.folder;
}

TEST(PathsTest, WhatAPatternMatches) {
    const struct {
        Family family;
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {Family::Windows, "\\**\\*", "D:\\Shares\\a.txt", true},
        {Family::Windows, "\\**\\*", "D:\\", false},
        {Family::Windows, "?:\\*", "d:\\Shares\\Finance", true},
        {Family::Windows, "D:/Shares/*.TXT", "d:\\shares\\A.txt", true},
        {Family::Windows, "D:\\Shares\\*\\", "D:\\Shares\\a", true},
        {Family::Windows, "D:\\Shares\\[a]", "D:\\Shares\\a", false},
        {Family::Windows, "D:\\Ä?", "d:\\äé", true},
        {Family::Windows, "D:\\Ä?", "d:\\äéé", false},
        // '?' is one character of the text as typed: ß is one, and never "ss".
        {Family::Windows, "D:\\Stra?e", "D:\\Straße", true},
        {Family::Windows, "D:\\Stra??e", "D:\\Straße", false},
        {Family::Windows, "D:\\STRA?E", "D:\\straße", true},
        {Family::Windows, "D:\\Stra?e", "D:\\Strasse", false},
        {Family::Windows, "D:\\?", "D:\\\xff", true},
        {Family::Windows, "D:\\ＳＨＡＲＥＳ\\*", "D:\\Shares\\a", false},
        {Family::Windows, "D:\\Shareſ\\*", "D:\\Shares\\a", false},
        {Family::Windows, "D:\\Sha*res", "D:\\Sha\u200Bres", true},
        {Family::Posix, "/var/*/index.html", "/var/www/html/index.html", true},
        {Family::Posix, "/var/www/a\\*", "/var/www/a\\b", true},
        {Family::Posix, "/var/www/a\\*", "/var/www/a*", false},
        {Family::Posix, "/var/www/?", "/var/www/é", true},
        {Family::Posix, "/var/www/*", "/VAR/www/a", false},
        {Family::Posix, "/var/www/*/", "/var/www/a", true},
        {Family::Posix, "*", "", true},
        {Family::Posix, "?", "", false},
        {Family::Posix, "/srv/Stra?e", "/srv/Straße", true},
        {Family::Posix, "/srv/Stra??e", "/srv/Straße", false},
        {Family::Posix, "/srv/?", "/srv/\xff", true},
        {Family::Posix, "/srv/?", "/srv/\xc3", true},
        {Family::Posix, "/srv/??", "/srv/\xe2\x82\xac", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ysdk::paths::matchesPattern(c.family, c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

// A protected path stands for itself and what lies below it: a pattern
// selects it when it matches it, when a match may lie below it, and, when
// recursing, when it matches a folder above it.
TEST(PathsTest, WhatAPatternSelects) {
    const struct {
        Family family;
        const char* pattern;
        const char* path;
        bool flat;     // selected without recursing
        bool recursing;  // selected when recursing
    } cases[] = {
        {Family::Windows, "D:\\Shares\\*", "D:\\Shares", true, true},
        {Family::Windows, "d:/shares/*.XLSX", "D:\\Shares", true, true},
        {Family::Windows, "*.xlsx", "D:\\Shares", true, true},
        {Family::Windows, "\\**\\*", "D:\\Shares", true, true},
        {Family::Windows, "D:\\Shares\\Fin?nce\\*", "D:\\Shares", true, true},
        {Family::Windows, "D:\\Shares\\*", "D:\\", true, true},
        {Family::Windows, "D:\\*", "\\", true, true},
        {Family::Windows, "E:\\*", "D:\\Shares", false, false},
        {Family::Windows, "D:\\Share\\*", "D:\\Shares", false, false},
        {Family::Windows, "D:\\SharesX\\*", "D:\\Shares", false, false},
        {Family::Windows, "?:\\Shares\\Finance\\budget.xls", "D:\\Shares\\Finance\\budget.xlsx", false, false},
        // A folder found is searched below when recursing: the drive, the root.
        {Family::Windows, "D:\\", "D:\\Shares", false, true},
        {Family::Windows, "d:", "D:\\Shares", false, true},
        {Family::Windows, "\\", "D:\\Shares", false, true},
        {Family::Windows, "D:\\Sha?es", "D:\\Shares\\Finance", false, true},
        {Family::Windows, "\\\\SERVER", "\\\\server\\share\\a", false, true},
        {Family::Windows, "\\\\", "\\\\server\\share", false, true},
        {Family::Windows, "C:\\", "D:\\Shares", false, false},
        {Family::Windows, "D:\\Sh", "D:\\Shares", false, false},
        {Family::Posix, "/var/www/*", "/var/www", true, true},
        {Family::Posix, "*.html", "/var/www", true, true},
        {Family::Posix, "/var/*", "/", true, true},
        {Family::Posix, "/var/www/*", "/var/wwwX", false, false},
        {Family::Posix, "/var/WWW/*", "/var/www", false, false},
        {Family::Posix, "/var", "/var/www", false, true},
        {Family::Posix, "/", "/var/www", false, true},
        {Family::Posix, "/v?r", "/var/www/html", false, true},
        {Family::Posix, "/va", "/var/www", false, false},
        {Family::Posix, "/var/www", "/var/www", true, true},
        {Family::Posix, "/var/www/html/index.htm?", "/var/www/html/index.html", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ysdk::paths::patternSelects(c.family, c.pattern, c.path, false), c.flat) << c.pattern << " " << c.path;
        EXPECT_EQ(ysdk::paths::patternSelects(c.family, c.pattern, c.path, true), c.recursing)
            << c.pattern << " " << c.path << ", recursing";
    }
}

// The folder directly in a folder on the way to a path deeper in it, spelled as the path spells it.
TEST(PathsTest, TheFolderOnTheWayToAPath) {
    const struct {
        Family family;
        const char* path;
        const char* folder;
        std::optional<std::string> toward;
    } cases[] = {
        {Family::Windows, "D:\\Shares\\Finance", "D:\\", "D:\\Shares"},
        {Family::Windows, "D:\\Shares\\Finance", "d:", "D:\\Shares"},
        {Family::Windows, "D:\\Shares\\Finance", "\\", "D:"},
        {Family::Windows, "\\D:\\Shares", "\\", "D:"},
        {Family::Windows, "d:/SHARES/Finance/x", "D:\\shares", "d:/SHARES/Finance"},
        {Family::Windows, "D:\\Straße\\a\\b", "d:\\STRAẞE", "D:\\Straße\\a"},
        {Family::Windows, "\\\\server\\share\\a", "\\", "\\\\server"},
        {Family::Windows, "D:\\Shares", "D:\\", std::nullopt},
        {Family::Windows, "D:\\Shares", "D:\\Shares", std::nullopt},
        {Family::Windows, "E:\\Shares\\x", "D:\\", std::nullopt},
        {Family::Posix, "/var/www", "/", "/var"},
        {Family::Posix, "/var/www/html/a", "/var", "/var/www"},
        {Family::Posix, "/var//www/x", "/var", "/var//www"},
        {Family::Posix, "/var/www", "/var", std::nullopt},
        {Family::Posix, "/VAR/www", "/var", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ysdk::paths::folderToward(c.family, c.path, c.folder), c.toward) << c.path << " in " << c.folder;
}

// Two paths have one key exactly when they name the same place.
TEST(PathsTest, KeysAreEqualForTheSamePlaceAlone) {
    const std::vector<const char*> paths = {"D:\\Shares", "d:/shares/", "\\D:\\SHARES", "D:\\ＳＨＡＲＥＳ",
                                            "D:\\Straße", "D:\\STRAẞE", "D:\\STRASSE", "D:\\Shareſ",
                                            "/var/www", "/var/www/", "/var/WWW", "/var/www\\"};
    for (Family family : ysdk::paths::kFamilies)
        for (const char* a : paths)
            for (const char* b : paths)
                EXPECT_EQ(ysdk::paths::comparisonKey(family, a) == ysdk::paths::comparisonKey(family, b),
                          ysdk::paths::placeOf(family, a, b) == Place::Same)
                    << a << " and " << b;
}

TEST(PathsTest, WhereAPathHoldsADotSegment) {
    const struct {
        const char* path;
        std::optional<size_t> posixAt;    // where the segment begins, read as a Posix path
        std::optional<size_t> windowsAt;   // read as a Windows path
        size_t length;
    } cases[] = {
        {"/var/www/../../etc/shadow", 9, 9, 2},
        {"/var/./www", 5, 5, 1},
        {"..", 0, 0, 2},
        {".", 0, 0, 1},
        {"/var/www/..", 9, 9, 2},
        {"/var/www/.", 9, 9, 1},
        {"var/../x", 4, 4, 2},
        {"D:/Shares/../x", 10, 10, 2},
        {"D:\\Shares\\..\\Windows\\System32", std::nullopt, 10, 2},
        {"D:\\Shares\\.\\x", std::nullopt, 10, 1},
        {"D:..\\Windows", std::nullopt, 2, 2},
        {"d:.", std::nullopt, 2, 1},
        {"\\\\.\\pipe", std::nullopt, 2, 1},
        {"2:..", std::nullopt, std::nullopt, 0},
        {"/var/www/.hidden", std::nullopt, std::nullopt, 0},
        // Windows drops the dots and blanks a path ends with: a last segment
        // of them alone that begins with a dot names the folder it lies in.
        {"/var/www/...", std::nullopt, 9, 3},
        {"D:\\Shares\\.. ", std::nullopt, 10, 3},
        {"D:\\Shares\\. ", std::nullopt, 10, 2},
        {"D:\\Shares\\..  .", std::nullopt, 10, 5},
        {"D:\\Shares\\.. \\", std::nullopt, 10, 3},
        {"D:\\Shares\\.. //", std::nullopt, 10, 3},
        {"D:.. ", std::nullopt, 2, 3},
        {"/var/www/.. ", std::nullopt, 9, 3},
        {"/var/www/.. /x", std::nullopt, std::nullopt, 0},
        {"D:\\Shares\\... \\x", std::nullopt, std::nullopt, 0},
        {"D:\\Shares\\a. ", std::nullopt, std::nullopt, 0},
        {"D:\\Shares\\..a ", std::nullopt, std::nullopt, 0},
        {"/var/www/..x", std::nullopt, std::nullopt, 0},
        {"/var/www/x..", std::nullopt, std::nullopt, 0},
        {"/var//www/", std::nullopt, std::nullopt, 0},
        {"", std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        for (Family family : ysdk::paths::kFamilies) {
            const std::optional<size_t> at = family == Family::Windows ? c.windowsAt : c.posixAt;
            const std::optional<ysdk::paths::DotSegment> segment = ysdk::paths::dotSegmentOf(family, c.path);
            ASSERT_EQ(segment.has_value(), at.has_value()) << c.path;
            if (!segment) continue;
            EXPECT_EQ(segment->at, *at) << c.path;
            EXPECT_EQ(segment->length, c.length) << c.path;
        }
    }
}

// A request's paths are checked once in each family a road reads them in;
// the refusal names the first path with such a segment, and stays.
TEST(PathsTest, AskedPathsAreRefusedInTheFamiliesTheyAreReadIn) {
    const std::vector<std::string> paths = {"D:\\Shares", "D:\\Shares\\..\\Windows", "/var/./www"};
    ysdk::paths::AskedPaths windows{paths, {}, {}};
    EXPECT_FALSE(ysdk::paths::passesIn(windows, Family::Windows));
    EXPECT_EQ(windows.refusal, "The path D:\\Shares\\..\\Windows holds the segment \"..\": give the path without "
                               "\".\" and \"..\" segments.");
    ysdk::paths::AskedPaths posix{paths, {}, {}};
    EXPECT_FALSE(ysdk::paths::passesIn(posix, Family::Posix));
    EXPECT_EQ(posix.refusal,
              "The path /var/./www holds the segment \".\": give the path without \".\" and \"..\" segments.");
    EXPECT_FALSE(ysdk::paths::passesIn(posix, Family::Windows)) << "the first refusal stays";
    EXPECT_EQ(posix.refusal,
              "The path /var/./www holds the segment \".\": give the path without \".\" and \"..\" segments.");

    const std::vector<std::string> clean = {"D:\\Shares\\a..b", "/var/www/.hidden", "\\", "2:17"};
    ysdk::paths::AskedPaths asked{clean, {}, {}};
    for (Family family : ysdk::paths::kFamilies) {
        EXPECT_TRUE(ysdk::paths::passesIn(asked, family));
        EXPECT_TRUE(ysdk::paths::passesIn(asked, family)) << "checked once, and still passing";
    }
    EXPECT_FALSE(asked.refusal);
}

// Content is stored only as whole paths of its family without a "." or ".."
// segment: a relative path, and a path of the other family, are refused,
// naming the path.
TEST(PathsTest, WhatContentCanBeStored) {
    const std::string posixWhole = " is not a whole Posix path: give it from the root (/...).";
    const std::string windowsWhole =
        " is not a whole Windows path: give it from a drive (D:\\...) or a network share (\\\\server\\share\\...).";
    const auto dot = [](const std::string& path, const std::string& segment) {
        return "The content path " + path + " holds the segment \"" + segment +
               "\": give the path without \".\" and \"..\" segments.";
    };
    const struct {
        Family family;
        std::string path;
        std::optional<std::string> refusal;
    } cases[] = {
        {Family::Posix, "/srv", std::nullopt},
        {Family::Posix, "/", std::nullopt},
        {Family::Posix, "/srv/*.log", std::nullopt},
        {Family::Posix, "/srv/../etc", dot("/srv/../etc", "..")},
        {Family::Posix, "/srv/.", dot("/srv/.", ".")},
        {Family::Posix, "/srv/.. ", std::nullopt},
        {Family::Posix, "srv", "The content path srv" + posixWhole},
        {Family::Posix, "./srv", dot("./srv", ".")},
        {Family::Posix, "", "The content path " + posixWhole},
        {Family::Posix, "D:\\Shares", "The content path D:\\Shares" + posixWhole},
        {Family::Posix, "\\\\fs01\\share", "The content path \\\\fs01\\share" + posixWhole},
        {Family::Windows, "D:\\Shares", std::nullopt},
        {Family::Windows, "d:/shares", std::nullopt},
        {Family::Windows, "D:", std::nullopt},
        {Family::Windows, "D:\\", std::nullopt},
        {Family::Windows, "\\\\fs01\\share\\x", std::nullopt},
        {Family::Windows, "//fs01/share", std::nullopt},
        {Family::Windows, "D:\\Shares\\.. ", dot("D:\\Shares\\.. ", ".. ")},
        {Family::Windows, "D:\\Shares\\..\\x", dot("D:\\Shares\\..\\x", "..")},
        {Family::Windows, "D:Shares", "The content path D:Shares" + windowsWhole},
        {Family::Windows, "1:\\Shares", "The content path 1:\\Shares" + windowsWhole},
        {Family::Windows, "\\Shares", "The content path \\Shares" + windowsWhole},
        {Family::Windows, "\\\\", "The content path \\\\" + windowsWhole},
        {Family::Windows, "\\\\\\fs01", "The content path \\\\\\fs01" + windowsWhole},
        {Family::Windows, "/var/www", "The content path /var/www" + windowsWhole},
        {Family::Windows, "Shares", "The content path Shares" + windowsWhole},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ysdk::paths::contentRefusal(c.family, c.path), c.refusal)
            << c.path << (c.family == Family::Windows ? " (Windows)" : " (Posix)");
}

TEST(PathsTest, TrailingSeparatorsGoButRootsStay) {
    const struct {
        Family family;
        const char* path;
        const char* trimmed;
    } cases[] = {
        {Family::Windows, "d:\\shares\\Finance\\/", "d:\\shares\\Finance"},
        {Family::Windows, "D:\\", "D:\\"},
        {Family::Windows, "\\", "\\"},
        {Family::Posix, "/var/www//", "/var/www"},
        {Family::Posix, "/var/www\\", "/var/www\\"},
        {Family::Posix, "/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ysdk::paths::withoutTrailingSeparators(c.family, c.path), c.trimmed);
}

}  // namespace paths_test
