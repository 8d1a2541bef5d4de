#pragma once

#include "bancoteste.h"
#include "db/conexao.h"
#include "engine/gerador.h"
#include "engine/tacp.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

namespace duduv::teste {

// A generation module over a fresh installation whose database holds the given SQL, with
// the schedule of the program, the auxiliary files installed and today fixed: the one
// environment of the tests of the engine, the generators and the run.
class AmbienteGeracao {
public:
    explicit AmbienteGeracao(const QString& sql = {}, QDate hoje = QDate(2018, 7, 10));

    InstalacaoTeste inst;
    TDM dm;
    TACP acp;
    InterlocutorGravador pessoa;
    TdmGerador g;
    QTemporaryDir saida;

    // A request of the reference for the entity, into the temporary output folder.
    PedidoGeracao pedido(const QString& bim, qint64 entidade = 1) const;
    // The context a run has when its schedule starts (request, period, folders, the first
    // label), so that one file can be generated alone.
    void preparar(const QString& bim, qint64 entidade = 1);
    // One file as the schedule generates it; its record set.
    Cds& gerar(const Definicao& definicao);
    // The records of a set, each its fields joined by "|" (all fields, or those named).
    static QStringList registros(Cds& cds, const QStringList& campos = {});

    // Files under the output folder, relative to it, sorted.
    QStringList arquivosGerados() const;
    // The texts of the messages shown.
    QStringList textos() const;
    // The log, "Kind: problem" each.
    QStringList problemas();
    // The entity's diary lock.
    QDate trava(qint64 entidade = 1) const;
};

} // namespace duduv::teste
