// Makes, once per build, the store every Hubserve test starts from: a new
// store of the test host with the test Hubcell loaded and the least password
// cost, under the installation root that YCOMMAND_HOME names. Each test copies
// it in place of making the store and loading the Hubcell again.
//
// usage: make_starting_store <host> <fixture.sql>

#include <cstdio>
#include <string>

#include "ysdk/Admin.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_starting_store <host> <fixture.sql>\n");
        return 2;
    }
    const std::string host = argv[1];
    ysdk::admin::Status status = ysdk::admin::createStore(host);
    if (status.ok()) status = ysdk::admin::useTestPasswordCost(host);
    if (status.ok()) status = ysdk::admin::loadHubcell(host, argv[2]);
    if (status.ok()) return 0;
    std::fprintf(stderr, "make_starting_store: %s\n", status.message.c_str());
    return 1;
}
