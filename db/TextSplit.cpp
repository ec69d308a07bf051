/*
 * Cuts text at a separator in one scan and reads the pieces by position.
 */
#include "db/TextSplit.h"

std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // What follows the last separator, so "a_" cut at "_" ends with an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string pieceAt(const std::vector<std::string>& pieces, size_t index) {
    return index < pieces.size() ? pieces[index] : std::string();
}
