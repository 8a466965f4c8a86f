// An address parsed by libcurl's URL API, with its parts read and changed: the one owner of
// curl's URL handles. curl itself stays in the .cpp file.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct Curl_URL;

namespace qm {

class Url {
public:
    enum class Part { Whole, Scheme, User, Password, Options, Host, Path, Query, Fragment };
    enum class Encoding {
        AsWritten,      // the text must already be a valid address
        PercentEncode,  // characters an address may not hold are percent-encoded
    };

    // Nothing when the text is no address.
    static std::optional<Url> parse(const std::string& text, Encoding encoding = Encoding::AsWritten);

    // Nothing when the address has no such part.
    std::optional<std::string> get(Part part) const;
    // False when the value does not fit the part.
    bool set(Part part, const std::string& value);
    bool clear(Part part);

private:
    struct Free {
        void operator()(Curl_URL* handle) const;
    };
    explicit Url(Curl_URL* handle) : handle_(handle) {}

    std::unique_ptr<Curl_URL, Free> handle_;
};

}  // namespace qm
