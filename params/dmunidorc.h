#pragma once

#include "modeloconsulta.h"
#include "modelotabela.h"

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// The data of the three classification windows (budget units, bank accounts, extra-budget
// sheets): each window has its own instance. The grids are read-only; a code chosen in the
// picker is written to the current row at once.
class TdmUnidOrc {
public:
    // The picker's modes.
    enum Modo { kUnidade = 0, kTipoConta = 1, kClasseConta = 2, kTipoExtra = 3 };

    struct Lista {
        QString titulo; // the picker's title panel
        QString coluna; // the title of the code column
        QList<QStringList> codigos; // {code, description}
    };

    explicit TdmUnidOrc(TDM& dm);

    // Units with budget use: a budget allocation, a multi-year-plan action, or a commitment
    // of a carried-over allocation whose former unit is this one.
    void iniciaFormUnidOrc();
    void iniciaFormConta();
    void iniciaExtra();
    // The picker's list for the current mode (the window's `_tag`).
    void iniciaFormIdent();
    static Lista listaDoModo(int modo);

    // Writes `codigo` to row `linha` of the mode's grid and saves it at once; the grid is
    // read again either way, so it shows what is stored. Units: raises Erro with
    // "Identificador Inválido!" outside 1 to 12 and with the lock message when the database
    // refuses; the other modes raise the database's ErroBanco for the translator.
    void gravaDados(int linha, const QString& codigo);

    // The grid a mode classifies.
    ModeloConsulta& modeloDoModo(int modo);

    int _tag = kUnidade;
    ModeloConsulta CdsUnidOrc;
    ModeloConsulta CdsConta;
    ModeloConsulta CdsExtra;
    ModeloTabela CdsIdent;
    QString tituloIdent;

private:
    TDM& m_dm;
};

} // namespace duduv::parametros
