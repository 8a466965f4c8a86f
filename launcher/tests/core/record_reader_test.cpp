/*
 * Holds the readers of the settings and installed-games records to their rules in two ways. Tables
 * give texts with the answer each must get. Then the `_by_whole_tree` functions act as second
 * readers: they parse the text into a tree with `json::parse_strict`, apply the record rules to
 * it, and `expect_same` demands the same record or the same error message from both. That
 * comparison runs over many slightly damaged texts, where a table would be too long to write by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/installed_game.h"
#include "core/settings.h"
#include "support/one_edit_away.h"
#include "support/whole_tree_record.h"

namespace qm {
namespace {

struct SettingsCase {
    std::string text;
    bool ok;
    Settings expected;  // when ok
    std::string error;  // a part of the message, when not ok
    std::string why;
};

TEST(SettingsReader, AcceptsOnlyStrictRecords) {
    // 200 levels of arrays; as the member `x` they lie one level deeper, inside the record's own
    // object.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Missing members take defaults in both forms, but a member that is present must have the
    // right type, so null does not count as missing. Repeats are judged by whether the name is
    // known: `extra` twice is skipped, `installDir` twice is refused.
    const SettingsCase cases[] = {
        {R"({"serverUrl":"s","installDir":"/g","autoUpdate":false})", true, {"s", "/g", false}, "", "object form"},
        {R"({"autoUpdate":false,"installDir":"/g"})", true, {"", "/g", false}, "", "members in any order, defaults for the rest"},
        {R"({})", true, {"", "", true}, "", "every member has a default"},
        {R"(["s","/g",false])", true, {"s", "/g", false}, "", "array form"},
        {R"(["s"])", true, {"s", "", true}, "", "missing trailing elements take defaults"},
        {R"([])", true, {"", "", true}, "", "empty array"},
        {" \t\r\n{\"installDir\":\"/g\"} \t\r\n", true, {"", "/g", true}, "", "white space around the value"},
        {R"({"installDir":"/g","theme":{"x":[1,2,{"y":null}]}})", true, {"", "/g", true}, "", "unknown members skipped"},
        {R"({"InstallDir":"/g"})", true, {"", "", true}, "", "names matched with case: another name is skipped"},
        {R"({"extra":1,"extra":2})", true, {"", "", true}, "", "a repeated unknown member is skipped too"},
        {"\xEF\xBB\xBF{}", false, {}, "byte-order mark", "a byte-order mark is refused"},
        {R"({"installDir":"/a","installDir":"/b"})", false, {}, "duplicate field `installDir`", "repeated key"},
        {R"({"installDir":null})", false, {}, "invalid type: null, expected a string", "null is accepted for no field"},
        {R"({"autoUpdate":1})", false, {}, "expected a boolean", "strict boolean"},
        {R"({"autoUpdate":"true"})", false, {}, "expected a boolean", "a string is not a boolean"},
        {R"(["s","/g",true,1])", false, {}, "invalid length 4, expected struct Settings with 3 elements", "too many elements"},
        {R"("text")", false, {}, "expected struct Settings", "wrong kind of value"},
        {R"(null)", false, {}, "expected struct Settings", "null record"},
        {R"({} x)", false, {}, "invalid JSON", "trailing text"},
        {R"({}{})", false, {}, "invalid JSON", "two values"},
        {"{\"installDir\":\"\xFF\"}", false, {}, "invalid JSON", "invalid UTF-8 in a string"},
        {"{\"installDir\":\"\xED\xA0\x80\"}", false, {}, "invalid JSON", "an encoded surrogate is not UTF-8"},
        {"{\"x\":" + deep + "}", false, {}, "nesting is deeper than", "deep nesting is refused, not a crash"},
        {"", false, {}, "invalid JSON", "empty text"},
    };
    for (const auto& c : cases) {
        auto result = parse_settings(c.text);
        // Stops at the first wrong verdict, because the lines below take the value or the error
        // according to `c.ok`.
        ASSERT_EQ(result.ok(), c.ok) << c.why << (result.ok() ? "" : ": " + result.error().message);
        if (c.ok) {
            EXPECT_EQ(result.value(), c.expected) << c.why;
        } else {
            EXPECT_NE(result.error().message.find(c.error), std::string::npos) << c.why << ": " << result.error().message;
        }
    }
}

TEST(InstalledReader, AcceptsOnlyStrictRecords) {
    // `SIZE` stands without quotes, so whatever replaces it reaches the reader as a bare JSON
    // token in exactly that spelling.
    const std::string full =
        R"({"gameId":"g","title":"T","version":"1","executable":"a/b","installPath":"/p","sizeBytes":SIZE,"installedAt":7})";
    // Works on a copy, since `replace` edits in place, and wraps the record as the member `g` of
    // the outer map.
    auto with_size = [&](const std::string& size) {
        std::string t = full;
        return "{\"g\":" + t.replace(t.find("SIZE"), 4, size) + "}";
    };
    struct Case {
        std::string text;
        bool ok;
        std::string error;
        std::string why;
    };
    // Unlike settings, a record here needs all seven fields in either form. The size is judged by
    // its spelling as well as its value: `1.0`, `1e3` and `-0` are whole numbers in value, yet
    // each is refused.
    const Case cases[] = {
        {with_size("5"), true, "", "a plain integer"},
        {with_size("18446744073709551615"), true, "", "2^64 - 1 fits"},
        {with_size("18446744073709551616"), false, "expected u64", "2^64 does not fit"},
        {with_size("1.0"), false, "expected u64", "no fraction"},
        {with_size("1e3"), false, "expected u64", "no exponent"},
        {with_size("-1"), false, "expected u64", "no negative"},
        {with_size("-0"), false, "expected u64", "no minus sign at all"},
        {with_size("null"), false, "expected u64", "no null"},
        {R"({"g":["g","T","1","a","/p",1,2]})", true, "", "array form of seven"},
        {R"({"g":["g","T","1","a","/p",1]})", false, "invalid length 6, expected struct InstalledGame with 7 elements", "six elements"},
        {R"({"g":["g","T","1","a","/p",1,2,3]})", false, "invalid length 8, expected struct InstalledGame with 7 elements", "eight elements"},
        {R"({"g":{"gameId":"g"}})", false, "missing field `title`", "every member is required"},
        {R"({"g":5})", false, "expected struct InstalledGame", "a member that is no record"},
        {R"([])", false, "expected a map", "the file is one object"},
        {"{}", true, "", "an empty registry"},
    };
    for (const auto& c : cases) {
        auto result = parse_installed_games(c.text);
        ASSERT_EQ(result.ok(), c.ok) << c.why << (result.ok() ? "" : ": " + result.error().message);
        if (!c.ok) {
            EXPECT_NE(result.error().message.find(c.error), std::string::npos) << c.why << ": " << result.error().message;
        }
    }
}

TEST(InstalledReader, FilesEntriesUnderMemberNameAndLaterMemberWins) {
    // Repeated names are treated differently at the two levels: in the outer map the later entry
    // replaces the earlier, while a repeated field inside a record is an error. Both entries use
    // the array form, so the later one's sizeBytes is its sixth element, 3.
    auto games = parse_installed_games(R"({
      "a": ["other","First","1","run","/p/a",1,2],
      "a": ["other","Second","2","run","/p/a",3,4]
    })");
    ASSERT_TRUE(games.ok()) << games.error().message;
    ASSERT_EQ(games->size(), 1u);
    EXPECT_EQ(games->at("a").title, "Second");
    EXPECT_EQ(games->at("a").game_id, "other");  // the record's own id is not compared with the name
    EXPECT_EQ(games->at("a").size_bytes, 3u);
}

// Every text one edit away from a base must get the answer of the record rules applied to the
// whole tree of the text, error included.
Result<InstalledGame> installed_by_whole_tree(const json::Value& value) {
    using testing::TreeKind;
    // The order matters twice: it is the order of elements in the array form, and the order of the
    // slots read below, so sizeBytes is slot 5 and installedAt slot 6.
    static constexpr testing::TreeField kFields[] = {
        {"gameId", TreeKind::Text},      {"title", TreeKind::Text},         {"version", TreeKind::Text},
        {"executable", TreeKind::Text},  {"installPath", TreeKind::Text},  {"sizeBytes", TreeKind::Unsigned},
        {"installedAt", TreeKind::Unsigned},
    };
    // Called with `true`, for a record whose fields are all required, so the slots are used below
    // without a check. The settings version passes `false` and must test each slot first.
    QM_TRY(auto slots, testing::tree_record(value, "InstalledGame", kFields, true));
    return InstalledGame{slots[0]->text, slots[1]->text,   slots[2]->text,  slots[3]->text,
                         slots[4]->text, slots[5]->number, slots[6]->number};
}

// The outer map: each member goes through the overload above, and its first error ends the
// reading. `insert_or_assign` lets a later member of the same name win, as the reader under test
// does; `insert` would keep the first.
Result<InstalledGames> installed_by_whole_tree(std::string_view text) {
    QM_TRY(auto value, json::parse_strict(text));
    InstalledGames games;
    QM_TRY_VOID(testing::tree_map(value, [&](const std::string& name, const json::Value& member) -> Result<void> {
        QM_TRY(auto game, installed_by_whole_tree(member));
        games.insert_or_assign(name, std::move(game));
        return {};
    }));
    return games;
}

Result<Settings> settings_by_whole_tree(std::string_view text) {
    using testing::TreeKind;
    static constexpr testing::TreeField kFields[] = {
        {"serverUrl", TreeKind::Text}, {"installDir", TreeKind::Text}, {"autoUpdate", TreeKind::Boolean}};
    QM_TRY(auto value, json::parse_strict(text));
    QM_TRY(auto slots, testing::tree_record(value, "Settings", kFields, false));
    Settings settings;
    // An empty slot means the member was absent, and the field then keeps the default that
    // `Settings` gives it.
    if (slots[0]) settings.server_url = slots[0]->text;
    if (slots[1]) settings.install_dir = slots[1]->text;
    if (slots[2]) settings.auto_update = slots[2]->boolean;
    return settings;
}

// Messages are compared whole, so for a text with several faults both readers must also report the
// same one. A failed `ASSERT_` leaves only this function, and the caller's loop goes on to the
// next text.
template <typename T>
void expect_same(const Result<T>& read, const Result<T>& whole, const std::string& text) {
    ASSERT_EQ(read.ok(), whole.ok()) << text;
    if (read.ok())
        EXPECT_EQ(*read, *whole) << text;
    else
        EXPECT_EQ(read.error().message, whole.error().message) << text;
}

TEST(RecordReaders, ReadAsTheWholeTreeReadsEveryTextOneEditAway) {
    // The first base repeats `installDir`, so it is refused as it stands, but one changed letter
    // in either name turns that member into an unknown one and the text becomes acceptable. The
    // second is one element too long for the array form, with a nested value in the extra place.
    const std::string settings[] = {
        R"({"installDir":"/g","x":[1,{"a":2}],"autoUpdate":true,"installDir":"/h"})",
        R"(["s","/g",false,{"k":[0]}])",
    };
    for (const auto& base : settings)
        for (const auto& text : one_edit_away(base)) expect_same(parse_settings(text), settings_by_whole_tree(text), text);

    // At, just past and far past the nesting limit, inside a skipped member and as the record.
    for (const int levels : {127, 128, 129, 200}) {
        // As the member `x` the arrays sit one level deeper than alone, so 127 levels there reach
        // the same depth as 128 bare ones. With ` x` added the text has trailing characters too,
        // and the readers must agree on which fault is named.
        const std::string deep = std::string(levels, '[') + std::string(levels, ']');
        for (const auto& text : {R"({"installDir":"/g","x":)" + deep + "}", deep, deep + " x"})
            expect_same(parse_settings(text), settings_by_whole_tree(text), text);
    }

    // Two bases: the first two literals have no comma between them and join into one text. It
    // mixes the object form, with a skipped member, and the array form in one map. The other has a
    // fault in each entry, eight elements in `a` and a repeated `gameId` in `b`, so the order in
    // which entries are checked shows in the message.
    const std::string installed[] = {
        R"({"a":{"gameId":"g","x":[1],"title":"T","version":"1","executable":"r","installPath":"/p","sizeBytes":1,)"
        R"("installedAt":2},"b":["g","T","1","r","/p",1,2]})",
        R"({"a":["g","T","1","r","/p",1,2,[3]],"b":{"gameId":"g","gameId":"h"}})",
    };
    for (const auto& base : installed)
        for (const auto& text : one_edit_away(base))
            expect_same(parse_installed_games(text), installed_by_whole_tree(text), text);
}

}  // namespace
}  // namespace qm
