#pragma once

#include "platform/net/HTTPResponseSerializer.h"

#include <memory>

// Reads the JSON answers of the maker's server for both server clients. An answer marked
// "Content-Encoding: gzip" is deciphered first (the transport has already undone the gzip
// coding). Status 400 is read like a success, because the server explains refusals in a JSON
// body with that status. A blank, empty or undecodable body is a success with no answer (an
// undefined value). Null values are stripped from dictionaries at every depth; null elements
// of arrays stay in place.
class CXJSONResponseSerializer final : public HTTPResponseSerializer {
public:
    CXJSONResponseSerializer();

    [[nodiscard]] static std::shared_ptr<CXJSONResponseSerializer> serializer();
    [[nodiscard]] static std::shared_ptr<CXJSONResponseSerializer> serializerWithReadingOptions(quint64 readingOptions);

    // Options of the JSON reader. Only "mutable containers" (bit 0) means anything there, and
    // Qt's JSON values are values, so it changes nothing here; kept for callers that set it.
    [[nodiscard]] quint64 readingOptions() const { return m_readingOptions; }
    void setReadingOptions(quint64 options) { m_readingOptions = options; }
    // Kept and copied; nulls are stripped whatever its value.
    [[nodiscard]] bool removesKeysWithNullValues() const { return m_removesKeysWithNullValues; }
    void setRemovesKeysWithNullValues(bool value) { m_removesKeysWithNullValues = value; }

    [[nodiscard]] QJsonValue responseObject(const HTTPURLResponse& response, const QByteArray& data,
                                            std::optional<HTTPError>* error) const override;

    // Dictionaries lose their null entries, at every depth; everything else stays.
    [[nodiscard]] static QJsonValue removingNullValues(const QJsonValue& value);

private:
    quint64 m_readingOptions = 0;
    bool m_removesKeysWithNullValues = false;
};
