// A loopback HTTP server on 127.0.0.1 for the web fuzz targets: every connection gets the
// same prepared answer, whatever it asked; the request lines received are kept.
#pragma once

#include <string>

namespace fuzz {

// Starts the server on a free port (once per process); returns "http://127.0.0.1:<port>".
std::string StartAnswerServer();
// The bytes sent on every following connection, head included.
void SetAnswer(const std::string& bytes);
// The request line (without its CRLF) of the last request received; cleared by SetAnswer.
std::string LastRequestLine();

} // namespace fuzz
