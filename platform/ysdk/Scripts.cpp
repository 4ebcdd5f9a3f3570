// Administration, security and scripting: the scripts the Hubserve runs on
// request (YSDKExecuteScript).
//
// A script is a row of the store's scripts table: its database and name
// (matched without regard to case; a request without a database name asks
// for the Hubserve's own database, "hubserv"), the requests it answers
// (bits: 1 run, 2 help, 4 parameters, 8 run from its SQL script file), its
// help text, its parameters in order (plain or password), its output table
// and the action the Hubserve takes for it, if any. A run needs one input per
// parameter, plain where the parameter is plain and a password (types 1 to 3)
// where it is a password. In the output "{1}", "{2}" ... stand for the plain
// inputs in order, "{client}" for the name of the client the request names,
// "{user}" for the signed-in user and "{result}" for the action's answer; a
// password never reaches an output. A request that names a client needs a
// known client that is not deconfigured; a run of a script whose output
// names "{client}" needs a client.
//
// Actions: "verify_password" checks the password input against the
// signed-in user's own password ("Valid" or "Invalid"); "set_media_barcode"
// gives the medium of the old barcode (input 2) and the unique id (input 3)
// the new barcode (input 1) and answers "Renamed" (MediaControl.h), or refuses.
//
// Help answers the help text. A run and the parameter list answer a table in
// the request's format: "xls" and "unicode" tab separated, "csv" comma
// separated (cells quoted where needed), "max" and "maxunicode" in columns
// padded to their widest cell, "xml" one element per row. Tables end without
// a line end; an XML document ends with one. An empty output table answers
// an empty text.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sdk/YSDK.h"
#include "ysdk/Answer.h"
#include "ysdk/MediaControl.h"
#include "ysdk/RequestText.h"
#include "ysdk/Session.h"

using namespace ysdk;

namespace {

constexpr int kRun = 1;
constexpr int kHelp = 2;
constexpr int kParameters = 4;
constexpr int kRunSqlFile = 8;
constexpr int kLastPasswordType = 3;
constexpr const char* kHubserveDatabase = "hubserv";
// The code that refuses a deconfigured client.

using Table = std::vector<std::vector<std::string>>;

struct Script {
    int64_t id = 0;
    int modes = 0;
    std::string help;
    std::string output;
    std::string action;
};

// What the placeholders of an output stand for: the plain inputs in order and the named values.
struct Placeholders {
    std::vector<std::string> plainInputs;
    std::map<std::string, std::string> named;
};

struct Parameter {
    std::string name;
    bool password = false;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// The value a placeholder's name stands for; null for a name that is none.
const std::string* placeholderValue(const std::string& name, const Placeholders& values) {
    if (auto found = values.named.find(name); found != values.named.end()) return &found->second;
    if (name.size() != 1 || name[0] < '1' || name[0] > '9') return nullptr;
    const size_t index = static_cast<size_t>(name[0] - '1');
    return index < values.plainInputs.size() ? &values.plainInputs[index] : nullptr;
}

// A cell with its placeholders filled in, in one pass, so that a value is
// never read as a placeholder itself.
std::string filledCell(const std::string& cell, const Placeholders& values) {
    std::string filled;
    size_t at = 0;
    for (size_t open; (open = cell.find('{', at)) != std::string::npos;) {
        const size_t close = cell.find('}', open);
        if (close == std::string::npos) break;
        const std::string* value = placeholderValue(cell.substr(open + 1, close - open - 1), values);
        filled.append(cell, at, open - at);
        if (value) {
            filled += *value;
            at = close + 1;
        } else {
            filled += '{';
            at = open + 1;
        }
    }
    return filled.append(cell, at);
}

// The stored output as a table, with the values put in after the cells are
// split, so that no value can add a cell or a row.
Table outputTable(const std::string& stored, const Placeholders& values) {
    Table table;
    if (stored.empty()) return table;
    for (const std::string& line : split(stored, '\n')) {
        std::vector<std::string> cells;
        for (const std::string& cell : split(line, '|')) cells.push_back(filledCell(cell, values));
        table.push_back(std::move(cells));
    }
    return table;
}

std::string csvCell(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string joinedRows(const Table& table, const std::string& separator, std::string (*cellText)(const std::string&)) {
    std::string text;
    for (size_t row = 0; row < table.size(); ++row) {
        if (row > 0) text += '\n';
        for (size_t column = 0; column < table[row].size(); ++column)
            text += (column > 0 ? separator : "") + cellText(table[row][column]);
    }
    return text;
}

std::string asIs(const std::string& cell) { return cell; }

std::string paddedColumns(const Table& table) {
    std::vector<size_t> widths;
    for (const auto& row : table)
        for (size_t column = 0; column < row.size(); ++column) {
            if (widths.size() <= column) widths.push_back(0);
            widths[column] = std::max(widths[column], row[column].size());
        }
    std::string text;
    for (size_t row = 0; row < table.size(); ++row) {
        if (row > 0) text += '\n';
        std::string line;
        for (size_t column = 0; column < table[row].size(); ++column) {
            const std::string& cell = table[row][column];
            line += cell;
            if (column + 1 < table[row].size()) line += std::string(widths[column] - cell.size() + 2, ' ');
        }
        text += line;
    }
    return text;
}

std::string xmlDocument(const Table& table, const std::string& script) {
    std::string text = "<ScriptOutput script=\"" + xmlEscaped(script) + "\">\n";
    for (size_t row = 1; row < table.size(); ++row) {
        text += "<Row>";
        for (size_t column = 0; column < table[row].size(); ++column) {
            const std::string head = column < table[0].size() ? table[0][column] : "";
            text += "<Column name=\"" + xmlEscaped(head) + "\">" + xmlEscaped(table[row][column]) + "</Column>";
        }
        text += "</Row>\n";
    }
    return text + "</ScriptOutput>\n";
}

enum class Format { TabSeparated, CommaSeparated, Columns, Xml };

// The format of a request's format word; false for a word the Hubserve does not write.
bool formatOf(const std::string& word, Format* format) {
    if (word == "xls" || word == "unicode") {
        *format = Format::TabSeparated;
    } else if (word == "csv") {
        *format = Format::CommaSeparated;
    } else if (word == "max" || word == "maxunicode") {
        *format = Format::Columns;
    } else if (word == "xml") {
        *format = Format::Xml;
    } else {
        return false;
    }
    return true;
}

std::string formatted(const Table& table, Format format, const std::string& script) {
    if (table.empty()) return "";
    switch (format) {
    case Format::TabSeparated: return joinedRows(table, "\t", asIs);
    case Format::CommaSeparated: return joinedRows(table, ",", csvCell);
    case Format::Columns: return paddedColumns(table);
    case Format::Xml: return xmlDocument(table, script);
    }
    return "";
}

YSDKResult findScript(Store& store, const _YExecuteScriptParams& request, Script* script) {
    const std::string database = request.databaseName.empty() ? kHubserveDatabase : request.databaseName;
    Statement query(store.handle(),
                    "SELECT id, modes, help, output, action FROM scripts WHERE database_name = ?1 AND name = ?2",
                    {database, request.scriptName});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchScript">)) return missing;
    script->id = query.integer(0);
    script->modes = static_cast<int>(query.integer(1));
    script->help = query.text(2);
    script->output = query.text(3);
    script->action = query.text(4);
    return 0;
}

YSDKResult readParameters(Store& store, int64_t scriptId, std::vector<Parameter>* parameters) {
    Statement query(store.handle(),
                    "SELECT name, password FROM script_parameters WHERE script_id = ?1 ORDER BY position", {scriptId});
    Statement::Step step;
    while ((step = query.step()) == Statement::Step::Row) parameters->push_back({query.text(0), query.integer(1) != 0});
    return step == Statement::Step::Done ? 0 : kCode<"StoreFailure">;
}

// The client a request runs for: none (id 0), or a known client that is not deconfigured.
YSDKResult requestClient(Store& store, int clientId, std::string* name) {
    if (clientId == 0) return 0;
    Statement query(store.handle(), "SELECT name, inactive FROM clients WHERE id = ?1", {clientId});
    if (YSDKResult missing = firstRow(query, kCode<"NoSuchEntity">)) return missing;
    *name = query.text(0);
    return query.integer(1) == 1 ? kSdkClientDeconfigured : 0;
}

// The plain inputs in order, and the first password, when the inputs match the parameters.
bool matchInputs(const std::vector<_YScriptInputParam>& inputs, const std::vector<Parameter>& parameters,
                 Placeholders* values, const std::string** password) {
    if (inputs.size() != parameters.size()) return false;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const bool isPassword = inputs[i].type >= 1 && inputs[i].type <= kLastPasswordType;
        if (inputs[i].type != 0 && !isPassword) return false;
        if (isPassword != parameters[i].password) return false;
        if (!isPassword)
            values->plainInputs.push_back(inputs[i].value);
        else if (!*password)
            *password = &inputs[i].value;
    }
    return true;
}

// The answer of a script's action, or the code that refuses it; an action
// the Hubserve does not know is a store failure. An action that writes checks
// the request's client again inside its write (requestClient), so that it
// never writes for a client deconfigured since the script was read.
YSDKResult actionResult(Store& store, const std::string& action, int clientId, const std::string& user,
                        const Placeholders& values, const std::string* password, std::string* result) {
    if (action.empty()) return 0;
    if (action == "verify_password" && password) {
        UserRecord unused;
        *result = checkPassword(store, user, *password, &unused) == 0 ? "Valid" : "Invalid";
        return 0;
    }
    if (action == "set_media_barcode" && values.plainInputs.size() == 3) {
        const std::vector<std::string>& inputs = values.plainInputs;
        std::string moved;
        if (YSDKResult refused = inWriteTransaction(store, [&]() -> YSDKResult {
                std::string client;
                if (YSDKResult refused = requestClient(store, clientId, &client)) return refused;
                reachedCheckedWrite(kCheckedCall<"YSDKExecuteScript">);
                return media::relabelMedium(store, inputs[0], inputs[1], inputs[2], &moved);
            }))
            return refused;
        *result = moved.empty() ? "Renamed" : "Renamed. " + moved;
        return 0;
    }
    return kCode<"StoreFailure">;
}

// The request as the journal shows it: a password input only by its type.
Fields scriptFields(const _YExecuteScriptParams& request) {
    Fields fields{{"database", request.databaseName},
                  {"script", request.scriptName},
                  {"client.id", std::to_string(request.clientId)},
                  {"mode", std::to_string(request.mode)},
                  {"inputs", std::to_string(request.inputs.size())}};
    for (size_t i = 0; i < request.inputs.size(); ++i) {
        const _YScriptInputParam& input = request.inputs[i];
        fields.push_back({"input" + std::to_string(i + 1),
                          std::to_string(input.type) + " " + (input.type == 0 ? input.value : "(password)")});
    }
    fields.push_back({"format", request.outputFormat});
    return fields;
}

}  // namespace

YSDKResult YSDKExecuteScript(const _YExecuteScriptParams* request, _YExecuteScriptInfo* info) {
    if (!request || !info) return kCode<"BadRequest">;
    Call call("YSDKExecuteScript", scriptFields(*request));
    if (call.code()) return call.code();
    const int mode = request->mode;
    if (mode != kRun && mode != kHelp && mode != kParameters && mode != kRunSqlFile) return kCode<"BadRequest">;
    Format format;
    if (!formatOf(request->outputFormat, &format)) return kCode<"ScriptFormatRefused">;
    Store& store = call.store();
    Script script;
    std::string client;
    std::vector<Parameter> parameters;
    {
        // The script and what it needs, as one read sees them; an action may write afterwards.
        ReadTransaction reading(store);
        if (YSDKResult missing = findScript(store, *request, &script)) return missing;
        if (YSDKResult refused = requestClient(store, request->clientId, &client)) return refused;
        if ((script.modes & mode) == 0) return kCode<"ScriptModeRefused">;
        if (YSDKResult failed = readParameters(store, script.id, &parameters)) return failed;
    }

    if (mode == kHelp) {
        info->output = script.help;
        return 0;
    }
    Table table;
    if (mode == kParameters) {
        table.push_back({"Parameter", "Type"});
        for (const Parameter& parameter : parameters)
            table.push_back({parameter.name, parameter.password ? "Password" : "Text"});
    } else {
        Placeholders values;
        const std::string* password = nullptr;
        if (!matchInputs(request->inputs, parameters, &values, &password)) return kCode<"ScriptInputsRefused">;
        // A script that reports on a client runs only for a client.
        if (client.empty() && script.output.find("{client}") != std::string::npos) return kCode<"ScriptNeedsClient">;
        const std::string user = currentSession()->session.user.name;
        std::string result;
        if (YSDKResult refused = actionResult(store, script.action, request->clientId, user, values, password, &result)) return refused;
        values.named = {{"client", client}, {"user", user}, {"result", result}};
        table = outputTable(script.output, values);
    }
    info->output = formatted(table, format, request->scriptName);
    return 0;
}
