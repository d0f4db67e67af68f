/*
 * Clears a layout by copying one shared default-constructed value, and answers whether table items
 * print and which item fills a 1-based slot.
 */
#include "docprint/layout.h"

namespace docprint {

namespace {

const LayoutPdp& layoutVuoto()
{
    static const LayoutPdp vuoto;
    return vuoto;
}

}  // namespace

void ClearLayout(LayoutPdp& layout)
{
    layout = layoutVuoto();
}

bool ItemActive(const RecParDoc2& item)
{
    // A switched-off item is never active, even when it has widths.
    return !item.DisParamOk && (item.Lung1 > 0 || item.Lung2 > 0);
}

bool ItemPresent(const RecParDoc2& item)
{
    return ItemActive(item) || (!item.DisCodBarOk && item.hCodBar > 0);
}

bool AnyActive(std::span<const RecParDoc2> tabella)
{
    for (const RecParDoc2& item : tabella) {
        if (ItemActive(item))
            return true;
    }
    return false;
}

const RecParDoc2* SlotItem(std::span<const RecParDoc2> tabella, int n)
{
    // With 150 slots, n = 1 gives element 0, while n = 0 and n = 151 give nullptr.
    if (n < 1 || std::size_t(n) > tabella.size())
        return nullptr;
    return &tabella[std::size_t(n - 1)];
}

}  // namespace docprint
