/*
 * Builds a response with the given status and body, keeping the default JSON content type.
 */
#include "server/StandInResponse.h"

StandInResponse StandInResponse::json(const QByteArray& body, int status)
{
    StandInResponse response;
    response.status = status;
    response.body = body;
    return response;
}
