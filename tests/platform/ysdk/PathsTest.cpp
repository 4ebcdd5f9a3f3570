// The Hubserve's comparison of protected paths: which agent types read their
// paths as Windows paths (checked against the data-agent catalogue), where a
// path lies with regard to a folder, and what a pattern matches.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "services/AppTypes.h"
#include "ysdk/Paths.h"

namespace {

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
        {Family::Posix, "/var/*/index.html", "/var/www/html/index.html", true},
        {Family::Posix, "/var/www/a\\*", "/var/www/a\\b", true},
        {Family::Posix, "/var/www/a\\*", "/var/www/a*", false},
        {Family::Posix, "/var/www/?", "/var/www/é", true},
        {Family::Posix, "/var/www/*", "/VAR/www/a", false},
        {Family::Posix, "/var/www/*/", "/var/www/a", true},
        {Family::Posix, "*", "", true},
        {Family::Posix, "?", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ysdk::paths::matchesPattern(c.family, c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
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

}  // namespace
