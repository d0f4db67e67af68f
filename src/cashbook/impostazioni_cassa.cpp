#include "cashbook/impostazioni_cassa.h"

namespace cashbook {

ImpostazioniCassa& impostazioniCassa()
{
    static ImpostazioniCassa s;
    return s;
}

}  // namespace cashbook
