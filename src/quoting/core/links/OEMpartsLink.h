#pragma once

// What the start window asks of the OEM price lookup frmOEMparts.
class OEMpartsLink
{
public:
    virtual ~OEMpartsLink() = default;
    // Without "Copy to Order" the lookup only shows prices.
    virtual void showCopy(bool shown) = 0;
};
