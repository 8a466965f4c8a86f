// The manifest and cache readers against the record rules applied to the whole tree of the
// text: every text, good or broken, must get the same answer from both, error text included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sync/manifest.h"
#include "sync/verified_cache.h"
#include "support/one_edit_away.h"
#include "support/whole_tree_record.h"

namespace qm::sync {
namespace {

// Two checksums of 64 hex digits, the second with capitals. They stand above the texts built from
// them because globals of one file are initialised in the order they are written.
const std::string kSumA(64, 'a');
const std::string kSumB = std::string(32, 'B') + std::string(32, '0');

using testing::TreeField;
using testing::TreeKind;

// The release's layout rules are applied by reading the release's own text, which breaks no
// other rule.
Result<Manifest> manifest_by_whole_tree(std::string_view text) {
    // The order here fixes the slot numbers used below: slots[3] is totalSize and slots[4] the
    // files. Reordering the table without the indices would read the wrong member.
    static constexpr TreeField kFields[] = {{"gameId", TreeKind::Text},    {"version", TreeKind::Text},
                                            {"executable", TreeKind::Text}, {"totalSize", TreeKind::Unsigned},
                                            {"files", TreeKind::List}};
    static constexpr TreeField kFileFields[] = {
        {"path", TreeKind::Text}, {"size", TreeKind::Unsigned}, {"sha256", TreeKind::Text}};
    // The metadata files nest one level less deep than the tree may.
    QM_TRY_VOID(json::check_strict(text, 127));
    // The steps go from the text to the record to its files, and the first error is the one
    // returned. Their order counts as much as the checks: a text that breaks two rules must name
    // the same one as the reader does.
    QM_TRY(auto value, json::parse_strict(text));
    QM_TRY(auto slots, testing::tree_record(value, "Manifest", kFields, true));
    Manifest manifest{slots[0]->text, slots[1]->text, slots[2]->text, slots[3]->number, {}};
    for (const auto& item : slots[4]->items) {
        QM_TRY(auto file, testing::tree_record(item, "ManifestFile", kFileFields, true));
        manifest.files.push_back({file[0]->text, file[1]->number, file[2]->text});
    }
    // Just the error matters here; the manifest read back is dropped. This runs last because the
    // layout rules apply once the records have read, as with the paths a and a/b in the last row
    // of the edge cases.
    QM_TRY_VOID(parse_manifest(to_text(manifest)));
    return manifest;
}

Result<VerifiedCache> cache_by_whole_tree(std::string_view text) {
    // The slots again follow this order: size, modified, sha256.
    static constexpr TreeField kFields[] = {
        {"size", TreeKind::Unsigned}, {"modified", TreeKind::Unsigned}, {"sha256", TreeKind::Text}};
    QM_TRY_VOID(json::check_strict(text, 127));
    QM_TRY(auto value, json::parse_strict(text));
    // A list rather than a map, so that repeated paths and the order of the text survive until the
    // cache is filled.
    std::vector<std::pair<std::string, Verified>> members;
    QM_TRY_VOID(testing::tree_map(value, [&](const std::string& path, const json::Value& member) -> Result<void> {
        QM_TRY(auto slots, testing::tree_record(member, "Verified", kFields, true));
        members.emplace_back(path, Verified{slots[0]->number, slots[1]->number, slots[2]->text});
        return {};
    }));
    // Filled as the reader fills it, so that the two maps keep one order.
    VerifiedCache cache;
    // The size counts repeats too: kCache gives three members for two paths.
    cache.reserve(members.size());
    // A later record replaces an earlier one for the same path, so a/b in kCache ends with size 5
    // and not 4. The strings are moved out, so members must not be read after this.
    for (auto& [path, verified] : members) cache.insert_or_assign(std::move(path), std::move(verified));
    return cache;
}

// Compared by their written text, which for the cache holds the order of the next write too.
template <typename T>
void expect_same(const Result<T>& read, const Result<T>& tree, const std::string& text, const std::string& why) {
    // The results are dereferenced below, so a disagreement has to end the function here. The
    // message is built just when the check fails, which is when exactly one side holds an error,
    // and it shows that one. The return leaves this function alone; the caller goes on to its next
    // text.
    ASSERT_EQ(read.ok(), tree.ok()) << why << "\n" << text << "\n"
                                    << (read.ok() ? tree.error().message : read.error().message);
    if (read.ok())
        EXPECT_EQ(to_text(*read), to_text(*tree)) << why << "\n" << text;
    else
        EXPECT_EQ(read.error().message, tree.error().message) << why << "\n" << text;
}

void expect_same_manifest(const std::string& text, const std::string& why) {
    expect_same(parse_manifest(text), manifest_by_whole_tree(text), text, why);
}

void expect_same_cache(const std::string& text, const std::string& why) {
    expect_same(parse_verified_cache(text), cache_by_whole_tree(text), text, why);
}

// Packs awkward forms into one text for the edits to hit: members that are no field (mode, notes),
// one of them ahead of path, nested arrays and objects, escaped quotes, -0 and a two-byte UTF-8
// letter. That letter stands in an ordinary literal because a raw string would keep the
// backslashes.
const std::string kManifest = R"({"gameId":"moss","version":"1.2","executable":"bin/moss","totalSize":10,"files":[)"
                              R"({"path":"bin/moss","size":4,"sha256":")" + kSumA + R"("},)"
                              R"({"mode":[1,{"k":null}],"path":"d/caf)" "\xC3\xA9" R"( \"x\".pak","size":60,)"
                              R"("sha256":")" + kSumB + R"("}],"notes":{"a":[true,false,-0,12]}})";

// The same kind of record with line breaks and indents, so that edits also fall on white space
// between tokens.
const std::string kPrettyManifest = "{\n  \"gameId\": \"moss\",\n  \"version\": \"1\",\n  \"executable\": \"a\",\n"
                                    "  \"totalSize\": 0,\n  \"files\": [\n    {\n      \"path\": \"a\",\n"
                                    "      \"size\": 18,\n      \"sha256\": \"" + kSumA + "\"\n    }\n  ]\n}";

// Holds the path a/b twice, an escaped quote inside a path, a member that is no field and a
// 19-digit number.
const std::string kCache = R"({"a/b":{"size":4,"modified":17,"sha256":")" + kSumA + R"("},)"
                           R"("c\"d":{"size":0,"extra":[1,"x"],"modified":1700000000123456789,"sha256":"e"},)"
                           R"("a/b":{"size":5,"modified":18,"sha256":"f"}})";

TEST(PullReader, EveryTextOneEditFromAManifestReadsAsTheTreeReadsIt) {
    for (const auto& base : {kManifest, kPrettyManifest})
        for (const auto& text : one_edit_away(base)) expect_same_manifest(text, "one edit away");
}

TEST(PullReader, EveryTextOneEditFromACacheReadsAsTheTreeReadsIt) {
    for (const auto& text : one_edit_away(kCache)) expect_same_cache(text, "one edit away");
}

TEST(PullReader, AgreesOnWhatLiesAtTheEdgesOfItsForm) {
    // Path and size are pasted in as raw JSON text, not escaped, so a row can place a broken
    // escape, stray bytes or something other than a number exactly where the reader expects the
    // value.
    const auto with_file = [](const std::string& path, const std::string& size = "4") {
        return R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[{"path":")" + path +
               R"(","size":)" + size + R"(,"sha256":")" + kSumA + R"("}]})";
    };
    // x is no field of the manifest, so no record keeps its value; these rows check that both
    // readers still judge its syntax and depth alike.
    const auto with_extra = [](const std::string& value) {
        return R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[],"x":)" + value + "}";
    };
    // No row states whether its text is good: the tree's answer is the expected one, and why is a
    // label for failures. In the depth rows, 126 brackets inside the outer object make 127 levels,
    // the limit given to check_strict, and 127 brackets make 128.
    const struct {
        // A std::string and not a char pointer, because two rows carry a NUL byte and a C string
        // would end there.
        std::string text;
        const char* why;
    } cases[] = {
        {with_file("a", "9999999999999999999"), "19 digits"},
        {with_file("a", "18446744073709551615"), "20 digits that fit"},
        {with_file("a", "18446744073709551616"), "20 digits that do not"},
        {with_file("a", "0"), "zero"},
        {with_file("a", "00"), "a leading zero"},
        {with_file("a", "4.0"), "a fraction"},
        {with_file("a", "4e0"), "an exponent"},
        {with_file("a", "-4"), "a minus sign"},
        {with_file("a", "-0"), "minus zero, named as the integer 0"},
        {with_file("a", "-9223372036854775808"), "the smallest signed integer"},
        {with_file("a", "-9223372036854775809"), "below it, a double named as written"},
        {with_file("a", "1.50E+01"), "a fraction named as written"},
        {with_file("a", "\"4\""), "a string"},
        {with_file("a", "[4]"), "an array where a number belongs"},
        {with_extra("1e999"), "a number too large for a double, in a skipped value"},
        {with_extra("-1e999"), "its negative"},
        {with_extra(std::string(400, '9')), "a skipped integer too long for a double"},
        {with_extra("-0"), "minus zero, skipped"},
        {with_extra("- 1"), "a space after the sign"},
        {with_extra("-"), "a lone sign"},
        {with_extra("1."), "a point without digits"},
        {with_extra("tru"), "a cut literal"},
        {with_extra("nulls"), "a literal run on"},
        {with_extra(std::string(126, '[') + std::string(126, ']')), "nesting at the limit, skipped"},
        {with_extra(std::string(127, '[') + std::string(127, ']')), "nesting past the limit, skipped"},
        {with_extra(R"({"a":1,"a":2})"), "a skipped object may repeat a key"},
        {with_file("a\\u0062"), "a \\u escape"},
        {with_file("a\\ud800"), "a lone surrogate"},
        {with_file("a\\/b\\\\c\\b\\f\\n\\r\\t"), "the short escapes"},
        {with_file("a\\x"), "an escape that does not exist"},
        {with_file("\xE0\xA0\x80"), "the first three-byte form"},
        {with_file("\xE0\x9F\xBF"), "an overlong three-byte form"},
        {with_file("\xED\x9F\xBF"), "the last code point before the surrogates"},
        {with_file("\xED\xA0\x80"), "a surrogate in UTF-8"},
        {with_file("\xF0\x90\x80\x80"), "the first four-byte form"},
        {with_file("\xF0\x8F\xBF\xBF"), "an overlong four-byte form"},
        {with_file("\xF4\x8F\xBF\xBF"), "the last code point"},
        {with_file("\xF4\x90\x80\x80"), "past the last code point"},
        {with_file("\xC1\xBF"), "an overlong two-byte form"},
        {with_file("\xC3"), "a sequence cut by the quote"},
        {with_file("\x7F"), "DEL is no control character to JSON"},
        {with_file(std::string(1, '\0')), "a raw NUL in a string"},
        {with_file("a") + std::string(1, '\0'), "a NUL after the value"},
        {with_file("a") + "\f", "form feed is no white space"},
        {"\xEF\xBB\xBF" + with_file("a"), "a byte-order mark"},
        {with_file("a") + with_file("b"), "two values"},
        {R"({"files":[],"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[]})", "files twice"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1})", "no files"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[["a",4,")" + kSumA + R"("]]})",
         "a file record as an array"},
        {R"(["g","1","e",1,[]])", "the manifest as an array"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[{"path":"a","size":4,"sha256":")" +
             kSumA + R"(","path":"b"}]})",
         "a file record key twice"},
        {R"({"gameId":"g","version":"1","executable":"e","totalSize":1,"files":[{"path":"a","size":4,"sha256":")" +
             kSumA + R"("},{"path":"a/b","size":4,"sha256":")" + kSumA + R"("}]})",
         "the layout rules after the records read"},
    };
    for (const auto& c : cases) expect_same_manifest(c.text, c.why);

    // A cache has paths of any name as its outer members, so these rows vary the map itself and
    // the records under its paths.
    const struct {
        std::string text;
        const char* why;
    } caches[] = {
        {"{}", "empty"},
        {" { } ", "empty with white space"},
        {R"({"a":[1,2,"x"]})", "a record as an array"},
        {R"({"a\u0062":{"size":1,"modified":2,"sha256":"x"}})", "a path with a \\u escape"},
        {R"({"a":{"size":1,"modified":2}})", "a record without its checksum"},
        {R"({"a":{"size":1,"modified":2,"sha256":"x","size":1}})", "a record key twice"},
        {"[]", "an array"},
    };
    for (const auto& c : caches) expect_same_cache(c.text, c.why);
}

}  // namespace
}  // namespace qm::sync
