/*
 * Forwards a rating request to UpsSerialService::getSpecs and returns its task unchanged, so
 * results and exceptions reach the caller as the service produces them.
 */
#pragma once

#include "app/core/data/services/ups_serial/get_specs_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"

class GetSpecsServiceImpl final : public GetSpecsService
{
public:
    explicit GetSpecsServiceImpl(UpsSerialService &upsSerialService) : m_upsSerialService(upsSerialService) {}

    QCoro::Task<std::optional<SpecsModel>> call() override { return m_upsSerialService.getSpecs(); }

private:
    UpsSerialService &m_upsSerialService;
};
