#pragma once

#include "engine/gerador.h"

// The initial budget: the multi-year plan's actions and targets, the expense budget by
// allocation key with its monthly schedule, and the revenue budget by account and level
// with the deductions of a city hall.
namespace duduv::geradores {

const Definicao& PPA();
const Definicao& LOADespesa();
const Definicao& LoaReceita();

// The revenue budget's prefix length and zero tail of a level (1 to 10): the level's code
// of an account is its first P characters followed by T, 25 characters again.
struct NivelReceita {
    int prefixo;
    QString cauda;
};
NivelReceita nivelDaReceita(int nivel);
// The deduction list's prefix length, in digits, by its level "01".."10"; 0 for any other.
int prefixoDaDeducao(QStringView nivel);

} // namespace duduv::geradores
