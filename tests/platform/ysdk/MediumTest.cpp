// A medium's states and where it lies, as tables made from the medium
// module's enumerations: a state or a place without a row fails here. Where a
// medium lies is checked as the store computes it, as import, the road that
// takes a medium back from wherever it lies, uses it, and as the media
// listings and an export take it; what writing and reading make of each
// place is JobDataTest's.

#include <cctype>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "support/Hubserve.h"
#include "ysdk/Errors.h"
#include "ysdk/Medium.h"

namespace medium_test {

using ysdk::kCode;
using ysdk::medium::Place;
using ysdk::medium::State;

// The states a medium is stored in, and which of them take more data for its copy.
struct StateRow {
    State state;
    const char* stored;
    bool takesData;
};
constexpr StateRow kStateRows[] = {
    {State::New, "New", false},   {State::Spare, "Spare", false}, {State::Active, "Active", true},
    {State::Appendable, "Appendable", true}, {State::Full, "Full", false}, {State::Bad, "Bad", false},
};

const StateRow* rowOf(State state) {
    for (const StateRow& row : kStateRows)
        if (row.state == state) return &row;
    return nullptr;
}

TEST(MediumStatesTest, EveryStateIsStoredByItsNameAndSaysWhetherItTakesData) {
    for (State state : ysdk::medium::kStates) {
        const StateRow* row = rowOf(state);
        ASSERT_NE(row, nullptr) << "a state without a row: " << ysdk::medium::stateText(state);
        EXPECT_EQ(ysdk::medium::stateText(state), row->stored);
        EXPECT_EQ(ysdk::medium::stateSql(state), std::string("'") + row->stored + "'");
        EXPECT_EQ(ysdk::medium::takesData(state), row->takesData) << row->stored;
    }
    EXPECT_EQ(std::size(ysdk::medium::kStates), std::size(kStateRows)) << "a row of a state the module lacks";
    EXPECT_EQ(ysdk::medium::takesDataSql("m.status"), "m.status IN ('Active', 'Appendable')");
}

// The medium PL0001 of the copy Primary, in Place Library (70), holding the
// copy's backup of placed (70), as each case then moves it.
const std::string kPL0001 =
    "INSERT INTO media(id, library_id, barcode, copy_id, location, status, media_type, export_location_id) "
    "VALUES (70, 70, 'PL0001', 70, 'Slot 1', 'Active', 'LTO-8', NULL);"
    "INSERT INTO media_jobs(media_id, job_id) VALUES (70, 70);";
constexpr const char* kExport = "UPDATE media SET exported = 1, export_location_id = 1 WHERE id = 70;";
constexpr const char* kInBox = "UPDATE media SET container_id = 70 WHERE id = 70;";
constexpr const char* kOnShelf = "UPDATE media SET library_id = 73, location = 'Shelf 1' WHERE id = 70;";

constexpr const char* kExportedOnce = "UPDATE media SET export_location_id = 1 WHERE id = 70;";

// One way a medium can lie: where the module places it, whether a tape of
// its barcode in an import/export port is that medium coming back, where the
// media listing says it lies, whether it lies at the export location Offsite
// Vault (1) and at any export location as the listings select them, and
// what an export of it answers.
struct PlaceRow {
    const char* what;
    std::string sql;
    Place place;
    bool comesBack;
    const char* listedAt;
    bool atOffsiteVault;
    bool atAnyLocation;
    YSDKResult exportAnswer;
};
const PlaceRow kPlaceRows[] = {
    {"in its library", "", Place::InLibrary, false, "Slot 1", false, false, 0},
    {"in a magnetic library", "UPDATE media SET library_id = 72 WHERE id = 70;", Place::InLibrary, false, "Slot 1",
     false, false, 0},
    {"in a disabled library",
     "UPDATE libraries SET enabled = 0 WHERE id = 71; UPDATE media SET library_id = 71 WHERE id = 70;",
     Place::InLibrary, false, "Slot 1", false, false, kCode<"LibraryNotEnabled">},
    {"in its library, exported once", kExportedOnce, Place::InLibrary, false, "Slot 1", false, false, 0},
    {"in a drive of its library", "UPDATE drives SET media_id = 70 WHERE id = 71;", Place::InLibrary, false,
     "Place Drive 2", false, false, 0},
    {"exported", kExport, Place::Exported, true, "Offsite Vault", true, true, kCode<"MediumExported">},
    {"exported from a media shelf", std::string(kOnShelf) + kExport, Place::Exported, true, "Offsite Vault", true, true,
     kCode<"MediumExported">},
    {"in a container in its library", kInBox, Place::InContainer, true, "Place Box", false, true,
     kCode<"MediumNotInLibrary">},
    {"in a container in its library, exported once", std::string(kExportedOnce) + kInBox, Place::InContainer, true,
     "Place Box", true, true, kCode<"MediumNotInLibrary">},
    {"in a container, exported", std::string(kExport) + kInBox, Place::InContainer, true, "Place Box", true, true,
     kCode<"MediumNotInLibrary">},
    {"in a container on a media shelf", std::string(kOnShelf) + kInBox, Place::InContainer, true, "Place Box", false,
     true, kCode<"MediumNotInLibrary">},
    {"on a media shelf", kOnShelf, Place::OnShelf, true, "Shelf 1", false, false, 0},
};

class MediumPlacesTest : public ytest::HubserveSessionTest, public ::testing::WithParamInterface<PlaceRow> {
protected:
    MediumPlacesTest() : HubserveSessionTest({"job_data.sql"}) {}
};

void PrintTo(const PlaceRow& row, std::ostream* out) { *out << row.what; }

TEST(MediumPlacesTableTest, EveryPlaceHasARow) {
    for (Place place : ysdk::medium::kPlaces) {
        bool shown = false;
        for (const PlaceRow& row : kPlaceRows) shown = shown || row.place == place;
        EXPECT_TRUE(shown) << "a place without a row: " << static_cast<int>(place);
        EXPECT_EQ(ysdk::medium::placeNumbered(static_cast<int64_t>(place)), place);
    }
}

// Where the medium lies as the store computes it (the one rule every road's
// statements use), and import: a tape of its barcode in the port comes back
// as the medium, out of its container, when the medium lies out of its
// library; else it stays in the port, the medium where it was.
TEST_P(MediumPlacesTest, TheStoreSaysWhereAMediumLiesAndImportTakesBackOneOutOfItsLibrary) {
    const PlaceRow& row = GetParam();
    changeHubcell(kPL0001 + row.sql);
    EXPECT_EQ(hubcellNumber("SELECT " + ysdk::medium::placeSql("m") + " FROM media m WHERE m.id = 70"),
              static_cast<int64_t>(row.place));
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media m WHERE m.id = 70 AND " +
                            ysdk::medium::liesIn("m", {row.place})),
              1);
    const std::string before =
        hubcellText("SELECT library_id || ' ' || exported || ' ' || COALESCE(container_id, '') FROM media WHERE id = 70");

    changeHubcell("INSERT INTO port_media(library_id, barcode, media_type) VALUES (70, 'PL0001', 'LTO-8');");
    _YLibraryControlParams import;
    import.libraryId = 70;
    import.operation = 0x28;
    EXPECT_EQ(YSDKLibraryControl(&import), row.comesBack ? 0 : kCode<"TapeLeftInPort">);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM port_media"), row.comesBack ? 0 : 1);
    EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media WHERE barcode = 'PL0001'"), 1);
    if (row.comesBack)
        EXPECT_EQ(hubcellNumber("SELECT count(*) FROM media m WHERE m.id = 70 AND m.library_id = 70 AND " +
                                ysdk::medium::liesIn("m", {Place::InLibrary})),
                  1);
    else
        EXPECT_EQ(hubcellText("SELECT library_id || ' ' || exported || ' ' || COALESCE(container_id, '') FROM media "
                              "WHERE id = 70"),
                  before);
}

// The barcodes YSDKGetMedia answers for a request, each with where it lies.
std::vector<std::string> listedMedia(const _YGetMediaParameters& request) {
    _YMediaInfo* media = nullptr;
    int32_t count = 0;
    EXPECT_EQ(YSDKGetMedia(&request, &media, &count), 0);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < count; ++i) listed.push_back(std::string(media[i].barcode) + "@" + media[i].location);
    delete[] media;
    return listed;
}

// The listings say where the medium lies as the module places it: a medium
// in a container lies in the container, wherever it lay before, and at an
// export location (its last one) as Tapetrail policies select media there;
// an operation that needs it in its library refuses it out of its library.
TEST_P(MediumPlacesTest, TheListingsAndTheMediaOperationsTakeAMediumWhereItLies) {
    const PlaceRow& row = GetParam();
    changeHubcell(kPL0001 + row.sql);
    const std::string listed = std::string("PL0001@") + row.listedAt;
    _YGetMediaParameters byBarcode;
    byBarcode.selector = 9;
    std::strcpy(byBarcode.barcode, "PL0001");
    EXPECT_EQ(listedMedia(byBarcode), std::vector<std::string>{listed});
    _YGetMediaParameters atVault;
    atVault.selector = 7;
    atVault.exportLocationId = 1;
    EXPECT_EQ(listedMedia(atVault), row.atOffsiteVault ? std::vector<std::string>{listed} : std::vector<std::string>{});
    _YGetMediaParameters atAny;
    atAny.selector = 8;
    EXPECT_EQ(listedMedia(atAny), row.atAnyLocation ? std::vector<std::string>{listed} : std::vector<std::string>{});

    _YQuickGetMediaParameters quick;
    std::strcpy(quick.clientName, "linux01");
    _YQuickMediaInfo* quickMedia = nullptr;
    int32_t quickCount = 0;
    ASSERT_EQ(YSDKGetQuickMedia(&quick, &quickMedia, &quickCount), 0);
    std::vector<std::string> quickListed;
    for (int32_t i = 0; i < quickCount; ++i)
        quickListed.push_back(std::string(quickMedia[i].barcode) + "@" + quickMedia[i].exportLocation + "@" +
                              quickMedia[i].container);
    delete[] quickMedia;
    const std::string container = row.place == Place::InContainer ? "Place Box" : "";
    EXPECT_EQ(quickListed, std::vector<std::string>{"PL0001@" + std::string(row.atOffsiteVault ? "Offsite Vault" : "") +
                                                    "@" + container})
        << "the quick media listing shows the export location a medium lies at, and its container";

    _YMediaExportParams exporting;
    exporting.operation = 5;
    exporting.libraryId = static_cast<int>(hubcellNumber("SELECT library_id FROM media WHERE id = 70"));
    exporting.mediaIds = {70};
    exporting.exportLocation = "Offsite Vault";
    const std::string medium =
        "SELECT exported || ' ' || COALESCE(export_location_id, '') || ' ' || "
        "COALESCE(container_id, '') || ' ' || last_export_time FROM media WHERE id = 70";
    const std::string before = hubcellText(medium);
    EXPECT_EQ(YSDKMediaExport(&exporting), row.exportAnswer);
    if (row.exportAnswer != 0) {
        EXPECT_EQ(hubcellText(medium), before) << "a refused export changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, MediumPlacesTest, ::testing::ValuesIn(kPlaceRows),
                         [](const ::testing::TestParamInfo<PlaceRow>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace medium_test
