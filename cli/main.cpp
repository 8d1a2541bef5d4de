// duduv-gerar: the remittance generator without the window.
#include "db/conexao.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

QString semQuebras(QString texto) {
    return texto.replace(u'\r', u'\n');
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"duduv-gerar"_s);
    QTextStream saida(stdout);
    QTextStream erro(stderr);

    duduv::TDM tdm(duduv::Instalacao(duduv::Instalacao::pastaProgramaPadrao(app.arguments())));
    try {
        const duduv::ResultadoConexao r = tdm.conectar();
        for (const duduv::Mensagem& m : r.mensagens)
            erro << m.titulo << u": "_s << semQuebras(m.texto) << Qt::endl;
        if (!r.conectado) {
            if (!r.detalhe.isEmpty())
                erro << r.detalhe << Qt::endl;
            return 1;
        }
        tdm.CdsCliente.abrir();
        saida << u"Exercício: "_s << tdm.CdsCliente.texto(u"MEXER").trimmed() << Qt::endl;
        saida << u"Cliente: "_s << tdm.CdsCliente.texto(u"CLNT1").trimmed() << Qt::endl;
        tdm.CdsAux.abrir(u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s);
        saida << u"Entidades:"_s << Qt::endl;
        for (tdm.CdsAux.primeiro(); !tdm.CdsAux.fim(); tdm.CdsAux.proximo())
            saida << u"  "_s << tdm.CdsAux.texto(u"EMPRESA") << u" - "_s
                  << tdm.CdsAux.texto(u"NOME").trimmed() << Qt::endl;
    } catch (const duduv::Erro& e) {
        erro << semQuebras(e.mensagem()) << Qt::endl;
        return 1;
    }
    return 0;
}
