#pragma once

#include "modeloconsulta.h"

namespace duduv {
class TDM;
}

namespace duduv::parametros {

// Each entity's default budget unit for its revenues (CODLO_TCE of TABEMPRESA) and the
// units an entity can choose from.
class TdmEntidadeCODLO {
public:
    explicit TdmEntidadeCODLO(TDM& dm);

    void iniciaFormEntidade();
    // The units of the entity of row `linhaEntidade` only.
    void iniciaFormOrgao(int linhaEntidade);
    // CODLO_TCE of that entity alone = power + organ and unit of the unit at `linhaLoc`; an
    // empty list (no row) stores an empty unit. The entities are read again. Raises ErroBanco.
    void gravaDados(int linhaEntidade, int linhaLoc);

    ModeloConsulta cdsEntidade;
    ModeloConsulta CdsLoc;

private:
    TDM& m_dm;
};

} // namespace duduv::parametros
