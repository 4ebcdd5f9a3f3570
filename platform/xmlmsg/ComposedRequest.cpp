#include "xmlmsg/ComposedRequest.h"

#include <pugixml.hpp>

#include <sstream>

#include "xmlmsg/ElementForm.h"

namespace xmlmsg {

namespace {

// Sets every attribute of the pair's name, in the root and below it.
bool setAttributes(pugi::xml_node root, const RequestPair& pair) {
    struct Setter : pugi::xml_tree_walker {
        const RequestPair& pair;
        bool found = false;
        explicit Setter(const RequestPair& p) : pair(p) {}
        void set(pugi::xml_node& node) {
            if (pugi::xml_attribute attribute = node.attribute(pair.name.c_str())) {
                attribute.set_value(pair.value.c_str());
                found = true;
            }
        }
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element) set(node);
            return true;
        }
    } setter(pair);
    setter.set(root);
    root.traverse(setter);
    return setter.found;
}

}  // namespace

int composeRequest(const std::string& text, const std::string& tag, const std::vector<RequestPair>& pairs, bool insert,
                   std::string* composed) {
    const bool built = text.empty();
    const std::string source = built ? "<" + tag + "/>" : text;
    pugi::xml_document document;
    pugi::xml_node root;
    if (int unread = readRoot(source, document, &root)) return unread;
    if (pairs.empty()) {
        *composed = source;
        return 0;
    }
    for (const RequestPair& pair : pairs)
        if (!setAttributes(root, pair) && (built || insert))
            root.append_attribute(pair.name.c_str()).set_value(pair.value.c_str());
    std::ostringstream saved;
    document.save(saved, "", pugi::format_raw | pugi::format_no_declaration);
    *composed = saved.str();
    return 0;
}

}  // namespace xmlmsg
