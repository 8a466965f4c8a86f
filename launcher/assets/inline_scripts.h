// Finds the inline scripts of an HTML page, whose hashes its content security policy must list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::assets {

// The text of every <script> element without a src attribute, in document order, with line
// breaks normalised to "\n" as an HTML parser does before a browser hashes the text. A
// simple scan, not a parser: it skips comments, and may take a "<script" inside some other
// raw-text element for a script, which only adds a harmless hash.
std::vector<std::string> inline_scripts(std::string_view html);

}  // namespace qm::assets
