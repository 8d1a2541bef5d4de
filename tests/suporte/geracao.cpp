/*
 * Assembles one generation environment from a test installation, a data module, the TACP sets, a
 * message recorder and a TdmGerador. The constructor installs the auxiliary files, connects, loads
 * the program's schedule and fixes "today". preparar must run before gerar so that a single
 * definition has its run context. The remaining methods read back files, messages, log and the
 * lock.
 */
#include "geracao.h"

#include "generators/cronograma.h"

#include <QDir>
#include <QDirIterator>

using namespace Qt::StringLiterals;

namespace duduv::teste {

// The initializers rely on the header's member order: inst before dm, and dm and acp before g.
AmbienteGeracao::AmbienteGeracao(const QString& sql, QDate hoje)
    : inst(sql), dm(inst.instalacao()), g(dm, acp, pessoa) {
    inst.instalarArquivosAuxiliares();
    if (!dm.conectar().conectado)
        throw Erro(u"sem conexão com o banco de teste"_s);
    g.definirCronograma(geradores::cronograma());
    // The captured date is returned on every call, so date logic sees a fixed day.
    g.hoje = [hoje] { return hoje; };
}

PedidoGeracao AmbienteGeracao::pedido(const QString& bim, qint64 entidade) const {
    // The output folder is given with a trailing slash.
    return {bim, entidade, saida.path() + u"/"_s};
}

void AmbienteGeracao::preparar(const QString& bim, qint64 entidade) {
    g.definirPedido(pedido(bim, entidade));
    g.prepararRemessa();
}

Cds& AmbienteGeracao::gerar(const Definicao& definicao) {
    g.executar(definicao);
    return acp.conjunto(definicao.conjunto);
}

// With no fields named, every layout field is used in layout order. A row reads like "a|b|c". The
// cursor is left at the end.
QStringList AmbienteGeracao::registros(Cds& cds, const QStringList& campos) {
    QStringList nomes = campos;
    if (nomes.isEmpty())
        for (const Campo& c : cds.layout())
            nomes << c.nome;
    QStringList linhas;
    for (cds.primeiro(); !cds.fim(); cds.proximo()) {
        QStringList valores;
        for (const QString& c : nomes)
            valores << cds.texto(c);
        linhas << valores.join(u'|');
    }
    return linhas;
}

QStringList AmbienteGeracao::arquivosGerados() const {
    QStringList todos;
    QDirIterator it(saida.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        todos << QDir(saida.path()).relativeFilePath(it.next());
    todos.sort();
    return todos;
}

QStringList AmbienteGeracao::textos() const {
    QStringList t;
    for (const Mensagem& m : pessoa.mensagens)
        t << m.texto;
    return t;
}

QStringList AmbienteGeracao::problemas() {
    QStringList p;
    // A log set that was never opened yields an empty list.
    if (!g.CdsLog.aberto())
        return p;
    for (g.CdsLog.primeiro(); !g.CdsLog.fim(); g.CdsLog.proximo())
        p << g.CdsLog.texto(u"TIPOERRO") + u": "_s + g.CdsLog.texto(u"PROBLEMA");
    return p;
}

QDate AmbienteGeracao::trava(qint64 entidade) const {
    return dm.consultar(u"SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = "_s + QString::number(entidade))
        .data(u"TRAVADIARIO");
}

} // namespace duduv::teste
