#pragma once

// The texts of the reals of one exported document, each value formatted once.

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace docstore {

/// A document repeats few values (zeros, a price, a rate, the quantities of its rows): each
/// is formatted once by formatta and its text kept, keyed by the bits of the value. Lives for
/// one document, as the settings the formatting reads cannot change while it is written.
template <class Formatta>
class TestiNumeri {
public:
    explicit TestiNumeri(Formatta formatta) : m_formatta(std::move(formatta)) {}

    const QString& operator()(double x)
    {
        std::uint64_t bit;
        std::memcpy(&bit, &x, sizeof bit);
        Voce& v = m_voci[std::size_t((bit * 0x9E3779B97F4A7C15ull) >> 58)];
        if (!v.usata || v.bit != bit) {
            v.testo = m_formatta(x);
            v.bit = bit;
            v.usata = true;
        }
        return v.testo;
    }

private:
    struct Voce {
        std::uint64_t bit = 0;
        bool usata = false;
        QString testo;
    };
    Formatta m_formatta;
    std::array<Voce, 64> m_voci;
};

}  // namespace docstore
