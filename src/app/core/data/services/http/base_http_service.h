#pragma once

#include "app/core/models/http_request_model.h"
#include "app/core/models/http_response_model.h"

#include <QCoroTask>

// POST of a JSON body. Every HTTP status is an answer; only failures of the
// client (HttpClientException and its subclasses) are raised.
class BaseHttpService
{
public:
    virtual ~BaseHttpService() = default;

    virtual QCoro::Task<HttpResponseModel> post(HttpRequestModel request) = 0;
};
