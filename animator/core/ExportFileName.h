// The file name an export of a pattern is offered under: readable, made of
// characters every file system and shell takes as they are, and different
// for different pattern texts.
#pragma once

#include <string>
#include <string_view>

namespace dcd {

// The name without its suffix:
// - vanilla text of throws 0-9 and a-z, at most 64 of them, is its own name
//   ("531"); other vanilla text is "pattern";
// - other text is written with its pairs' parentheses left out (a "_" stands
//   between a pair and what is next to it), brackets as "-", "*" as "-star",
//   "!" as "-bang", white space left out and other characters as "%" and two
//   hex digits: "(6x,4)*" is "6x,4-star", "24[54]" is "24-54-", "(4,4)55" is
//   "4,4_55". A name that would start with "-" starts with "_", and one longer
//   than 120 characters keeps 100 and ends with a hash of the whole text.
std::string ExportBaseName(std::string_view pattern);

}  // namespace dcd
