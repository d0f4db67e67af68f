#pragma once

// What a search is done with, freed on another thread: the texts of ten thousand rows are
// a good part of the work of the thread that fills the grid.

#include <QThreadPool>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace analysis {

template <typename T>
class Smaltimento {
public:
    Smaltimento() = default;
    Smaltimento(const Smaltimento&) = delete;
    Smaltimento& operator=(const Smaltimento&) = delete;
    ~Smaltimento() { consegna(); }

    void aggiungi(T&& cosa)
    {
        m_lotto->push_back(std::move(cosa));
        if (m_lotto->size() >= lotto)
            consegna();
    }

private:
    static constexpr std::size_t lotto = 32;

    void consegna()
    {
        if (m_lotto->empty())
            return;
        auto pieno = std::exchange(m_lotto, std::make_shared<std::vector<T>>());
        // Emptied by the task itself: whoever drops the last reference frees only the list.
        QThreadPool::globalInstance()->start([pieno] { pieno->clear(); });
    }

    std::shared_ptr<std::vector<T>> m_lotto = std::make_shared<std::vector<T>>();
};

}  // namespace analysis
