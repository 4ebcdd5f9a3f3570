#include "commands/agents/InstanceArgs.h"

#include <fstream>
#include <string>
#include <vector>

#include "support/Harness.h"

namespace instance_args_test {

class InstanceArgsTest : public ytest::InstallTest {
protected:
    // Reads a file of this text into args, as -af does.
    int read(_YCLCreateInstanceArgs& args, const std::string& text) {
        args.inputFile = root + "/instance.args";
        ytest::writeFile(args.inputFile, text);
        return ProcessInputFile(args);
    }
};

// The stored form of a clear password, as the installation writes it.
std::string scramble(const std::string& clear) {
    std::ifstream in(ytest::sourcePath("share/argfile-alphabets"));
    std::vector<std::string> alphabets;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') alphabets.push_back(line);
    std::string stored;
    for (size_t i = 0; i < clear.size(); ++i) stored += alphabets.at(i % 16).at(static_cast<size_t>(clear[i] - 32));
    return stored;
}

const std::string kEveryAgentKey =
    "[sqluser]\nsa\n[password]\n" + scramble("sqlSecret") + "\n[hostuser]\noracle\n[ntpassword]\n" +
    scramble("ntSecret") + "\n[oraclehome]\n/u01/home\n[cataloguser]\nrman\n[catalogpassword]\n" +
    scramble("catSecret") + "\n[dbuser]\ndb2inst\n[dbpassword]\n" + scramble("dbSecret") + "\n";

TEST_F(InstanceArgsTest, TheAgentKeysAreThoseOfTheFamilyAfterTheFilesDatapod) {
    struct Case {
        const char* what;
        std::string optionType;  // -a before -af
        std::string fileType;    // the file's "dataagent"; none when empty
        std::string sqlUser, sqlPassword, hostUser, hostPassword, db2User, db2Password;
    } cases[] = {
        {"the -a value without a file key", "Y_ORACLE", "", "", "", "oracle", "ntSecret", "", ""},
        {"the file's Datapod over -a", "Y_ORACLE", "Y_MSSQL", "sa", "sqlSecret", "", "", "", ""},
        {"a DB2 Datapod", "", "Y_DB2", "", "", "", "", "db2inst", "dbSecret"},
        {"an unknown Datapod reads no agent key", "Y_MSSQL", "y_mssql", "", "", "", "", "", ""},
        {"a file-system Datapod reads no agent key", "Y_LINUX_FS", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        _YCLCreateInstanceArgs args;
        args.appTypeName = c.optionType;
        const std::string dataAgent = c.fileType.empty() ? "" : "[dataagent]\n" + c.fileType + "\n";
        ASSERT_EQ(read(args, dataAgent + kEveryAgentKey), 0) << c.what;
        EXPECT_EQ(args.sql.sqlUser, c.sqlUser) << c.what;
        EXPECT_EQ(args.sql.sqlPassword, c.sqlPassword) << c.what;
        EXPECT_EQ(args.oracle.hostUser, c.hostUser) << c.what;
        EXPECT_EQ(args.oracle.hostPassword, c.hostPassword) << c.what;
        EXPECT_EQ(args.db2.db2User, c.db2User) << c.what;
        EXPECT_EQ(args.db2.db2Password, c.db2Password) << c.what;
    }
}

TEST_F(InstanceArgsTest, CatalogKeysCountOnlyWhenTheCatalogIsUsed) {
    const std::string catalogKeys = "[cataloguser]\nrman\n[catalogpassword]\n" + scramble("catSecret") +
                                    "\n[catalogservice]\nrcat\n";
    struct Case {
        const char* what;
        std::string optionValue;  // -ct before -af
        std::string fileValue;    // the file's "usecatalog"; none when empty
        bool read;
    } cases[] = {
        {"yes in capitals", "", "YES", true},
        {"-ct yes before a file without the key", "yes", "", true},
        {"no in the file after -ct yes", "yes", "no", false},
        {"neither", "", "", false},
        {"a value that is not yes", "", "yess", false},
    };
    for (const Case& c : cases) {
        _YCLCreateInstanceArgs args;
        args.appTypeName = "Y_ORACLE";
        args.oracle.useCatalog = c.optionValue;
        const std::string useCatalog = c.fileValue.empty() ? "" : "[usecatalog]\n" + c.fileValue + "\n";
        ASSERT_EQ(read(args, useCatalog + catalogKeys), 0) << c.what;
        EXPECT_EQ(args.oracle.catalogUser, c.read ? "rman" : "") << c.what;
        EXPECT_EQ(args.oracle.catalogPassword, c.read ? "catSecret" : "") << c.what;
        EXPECT_EQ(args.oracle.catalogService, c.read ? "rcat" : "") << c.what;
    }
}

TEST_F(InstanceArgsTest, NumbersAndTheirDefaults) {
    _YCLCreateInstanceArgs oracle;
    oracle.appTypeName = "Y_ORACLE_RAC";
    ASSERT_EQ(read(oracle, "[blocksize]\n5\n[compressionat]\nma\n[logstreamcount]\n4\n[logstreamcount]\n9\n"), 0);
    // "blockSize" is matched with its capital S; a key's first value counts.
    EXPECT_EQ(oracle.oracle.blockSize, 262144);
    EXPECT_EQ(oracle.oracle.logStreamCount, 4);
    EXPECT_EQ(oracle.oracle.compression, "ma");
    EXPECT_EQ(oracle.oracle.networkBandwidth, 500);
    // A value that is no whole number is refused, and the block size stays.
    EXPECT_EQ(read(oracle, "[blockSize]\nbig\n"), 0x303);
    EXPECT_EQ(oracle.oracle.blockSize, 262144);

    _YCLCreateInstanceArgs db2;
    db2.appTypeName = "Y_DB2_DPF";
    ASSERT_EQ(read(db2, "[networkbandwidth]\n250\n"), 0);
    EXPECT_EQ(db2.db2.networkAgents, 1);
    EXPECT_EQ(db2.db2.networkBandwidth, 250);
}

TEST_F(InstanceArgsTest, PasswordsAreScrambledUnlessTheFileSaysPlain) {
    struct Case {
        const char* what;
        std::string file;
        int code;
        std::string password;
    } cases[] = {
        {"the scrambled form", "[password]\n" + scramble("S3cret!") + "\n", 0, "S3cret!"},
        {"an older file with plain passwords", "[plainpasswords]\nyes\n[password]\nS3cret!\n", 0, "S3cret!"},
        {"plainpasswords no keeps the scrambled form", "[plainpasswords]\nno\n[password]\n" + scramble("pw") + "\n",
         0, "pw"},
        {"a stored value too long to be a password", "[password]\n" + std::string(128, 'a') + "\n", 0x305, ""},
    };
    for (const Case& c : cases) {
        _YCLCreateInstanceArgs args;
        args.appTypeName = "Y_MSSQL";
        EXPECT_EQ(read(args, "[sqluser]\nsa\n" + c.file), c.code) << c.what;
        EXPECT_EQ(args.sql.sqlPassword, c.password) << c.what;
    }
}

TEST_F(InstanceArgsTest, AFileThatCannotBeOpenedChangesNothing) {
    _YCLCreateInstanceArgs args;
    args.clientName = "linux01";
    args.inputFile = root + "/missing.args";
    EXPECT_EQ(ProcessInputFile(args), 0x30a);
    EXPECT_EQ(args.clientName, "linux01");
}

TEST_F(InstanceArgsTest, TheDumpShowsEveryFieldButPasswordsAndTheCommandLinePolicy) {
    _YCLCreateInstanceArgs args;
    args.hsName = "hs1";
    args.clientName = "linux01";
    args.appTypeName = "Y_ORACLE";
    args.instanceName = "ORCL";
    args.defaultSP = "SP_Daily";
    args.logSP = "SP_Logs";
    args.commandLineSP = "SP_Hidden";
    args.inputFile = "f.args";
    args.sql.sqlUser = "sa";
    args.sql.sqlPassword = "pw-sql";
    args.sql.localSystemAccount = "no";
    args.sql.overrideSettings = "yes";
    args.oracle.hostUser = "oracle";
    args.oracle.hostPassword = "pw-host";
    args.oracle.oracleHome = "/u01";
    args.oracle.connectUser = "sys";
    args.oracle.connectPassword = "pw-connect";
    args.oracle.connectService = "orcl";
    args.oracle.useCatalog = "yes";
    args.oracle.catalogUser = "rman";
    args.oracle.catalogPassword = "pw-catalog";
    args.oracle.catalogService = "rcat";
    args.oracle.tnsAdmin = "/tns";
    args.oracle.compression = "MA";
    args.db2.db2User = "db2inst";
    args.db2.db2Password = "pw-db2";
    args.db2.db2Home = "/db2";
    args.db2.compression = "CLIENT";
    EXPECT_EQ(args.c_str(),
              "\nHS:[ [hs1]\nClient Name: [linux01]\nDatapod Name: [Y_ORACLE]\nInstance Name: [ORCL]\n"
              "Default Policy Name:[SP_Daily]\nLog Policy NAme:[SP_Logs]\nInput File: [f.args]\n"
              "SQL Instance Args:SQL User:[sa]\nWindows Authentication:[no]\nOverride Global Settings:[yes]\n"
              "Oracle Instance Args:\nHost User:[oracle]\nOracle Home:[/u01]\nConnect String user:[sys]\n"
              "Connect String Service:[orcl]\nUse Catalog:[yes]\nCatalog User:[rman]\nCatalog Service:[rcat]\n"
              "Tns Admin:[/tns]\nBlockSize:[262144]\nLog Backup Streams:[1]\nCompression:[MA]\n"
              "Network Bandwidth:[500]"
              "DB2 Instance Args:\nDB2 User:[db2inst]\nDB2 Home:[/db2]\nCompressionCLIENT\nNetwork Agents:[1]\n"
              "Network Bandwidth:[500]");
}

}  // namespace instance_args_test
