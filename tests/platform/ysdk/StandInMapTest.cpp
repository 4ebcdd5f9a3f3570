// The map of platform/ysdk/README.md ("Where things go") against the folder:
// every file a row names exists, and every source file of the folder has a
// row. A name `Stem.*` stands for the stem's .cpp and .h, whichever exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace stand_in_map_test {

const std::string kFolder = ytest::sourcePath("platform/ysdk");

// The names in backticks of the first cell of each table row.
std::vector<std::string> mappedNames(const std::string& readme) {
    std::vector<std::string> names;
    std::istringstream lines(readme);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            names.push_back(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    return names;
}

bool covers(const std::string& name, const std::string& file) {
    if (name.size() > 2 && name.ends_with(".*")) {
        const std::string stem = name.substr(0, name.size() - 1);
        return file == stem + "cpp" || file == stem + "h";
    }
    return file == name;
}

// What is wrong with the map against the folder's source files, one line each.
std::vector<std::string> mapFaults(const std::string& readme, const std::set<std::string>& files) {
    const std::vector<std::string> names = mappedNames(readme);
    std::vector<std::string> faults;
    for (const std::string& name : names)
        if (std::none_of(files.begin(), files.end(), [&](const std::string& file) { return covers(name, file); }))
            faults.push_back("the map names " + name + ", which is not in the folder");
    for (const std::string& file : files)
        if (std::none_of(names.begin(), names.end(), [&](const std::string& name) { return covers(name, file); }))
            faults.push_back(file + " is in the folder but not in the map");
    return faults;
}

std::set<std::string> sourceFiles(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            files.insert(entry.path().filename().string());
    }
    return files;
}

TEST(StandInMapTest, TheReadmeMapsEverySourceFileOfTheFolderAndNoOther) {
    const std::set<std::string> files = sourceFiles(kFolder);
    ASSERT_FALSE(files.empty()) << kFolder;
    for (const std::string& fault : mapFaults(ytest::readFile(kFolder + "/README.md"), files)) ADD_FAILURE() << fault;
}

TEST(StandInMapTest, AMissingFileAndAnUnmappedOneAreBothNamed) {
    const std::string readme =
        "| file | holds |\n"
        "|---|---|\n"
        "| `Store.*` | the store |\n"
        "| `Gone.cpp`, `Media.cpp` | what `Other.cpp` holds is no row of the map |\n"
        "| `Jobs.*` | jobs |\n";
    const std::set<std::string> files = {"Store.cpp", "Store.h",   "Media.cpp", "Media.h",
                                         "Jobs.h",    "Other.cpp", "Stores.cpp"};
    EXPECT_EQ(mapFaults(readme, files), (std::vector<std::string>{
                                            "the map names Gone.cpp, which is not in the folder",
                                            "Media.h is in the folder but not in the map",
                                            "Other.cpp is in the folder but not in the map",
                                            "Stores.cpp is in the folder but not in the map",
                                        }));
}

}  // namespace stand_in_map_test
