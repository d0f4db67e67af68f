#include "cashbook/servizi_cassa.h"

namespace cashbook {

ServiziCassa& serviziCassa()
{
    static ServiziCassa s;
    return s;
}

}  // namespace cashbook
