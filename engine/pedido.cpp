/*
 * Turns a reference into its months, dates and progress steps, builds the entity list shown for
 * selection, and reads and writes the remembered output folder and entity position in the data
 * folder's INI file.
 */
#include "pedido.h"

#include "db/conexao.h"
#include "db/ini.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool bissexto(int ano) {
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

const QString kSecao = u"PZENTA"_s;

} // namespace

bool fechamento(QStringView bim) {
    return bim == u"07" || bim == u"08";
}

// Example: "03" gives b = 3 and m1 = 5, so months 05 and 06, from 01/05/ano to 30/06/ano, in 27
// steps.
Periodo periodoDaReferencia(const QString& bim, const QString& ano) {
    Periodo p;
    if (bim == u"00"_s) {
        p.passos = 18;
        return p;
    }
    bool ok = false;
    const int b = bim.toInt(&ok);
    // A reference must be exactly two characters from 1 to 8, so "3" and "09" are refused.
    if (!ok || bim.size() != 2 || b < 1 || b > 8)
        throw Erro(u"Referência inválida: \""_s + bim + u"\"."_s);
    if (b >= 7) {
        p.Mes1 = u"11"_s;
        p.Mes2 = u"12"_s;
        p.dtini = u"01/01/"_s + ano;
        p.dtfim = u"31/12/"_s + ano;
        p.passos = b == 7 ? 19 : 18;
        return p;
    }
    const int m1 = 2 * b - 1;
    p.Mes1 = QString::number(m1).rightJustified(2, u'0');
    p.Mes2 = QString::number(m1 + 1).rightJustified(2, u'0');
    p.dtini = u"01/"_s + p.Mes1 + u'/' + ano;
    // Last day of the second month: February by the leap-year rule, then 30 or 31.
    static const int ultimoDia[] = {0, 31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // For "01" the period ends in February: 29 in a leap year, otherwise 28. The table's 0 for
    // February is never read.
    const int dia = m1 + 1 == 2 ? (bissexto(ano.toInt()) ? 29 : 28) : ultimoDia[m1 + 1];
    p.dtfim = QString::number(dia) + u'/' + p.Mes2 + u'/' + ano;
    p.passos = 27;
    return p;
}

QList<ItemEntidade> listaEntidades(TDM& dm) {
    QList<ItemEntidade> itens;
    for (Consulta q = dm.consultar(u"SELECT * FROM TABEMPRESA ORDER BY  NOME ASC"_s); !q.fim(); q.proximo()) {
        const qint64 codigo = q.inteiro(u"EMPRESA");
        // Code 12 shows as "00012 - " followed by the name.
        itens.append({codigo, QString::number(codigo).rightJustified(5, u'0') + u" - "_s + q.texto(u"NOME")});
    }
    return itens;
}

int posicaoDaEntidade(const QList<ItemEntidade>& lista, qint64 entidade) {
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista[i].codigo == entidade)
            return static_cast<int>(i);
    return -1;
}

Lembranca lerLembranca(const TDM& dm) {
    const QString pasta = dm.instalacao().RetornaCaminho(u"D");
    const IniFile ini = IniFile::ler(Instalacao::localizarArquivo(pasta, u"ZENTAPARAM.INI"_s));
    Lembranca l;
    l.pasta = ini.valor(kSecao, u"CAMINHO");
    const QString unidade = ini.valor(kSecao, u"UNIDADE");
    // With a digit present, the trimmed text goes through toInt, which gives 0 when it is not a
    // whole number; with no digit the position stays empty.
    if (unidade.contains(QRegularExpression(u"\\d"_s)))
        l.posicaoEntidade = unidade.trimmed().toInt();
    return l;
}

void gravarLembranca(const TDM& dm, const QString& pastaSaida, int posicaoEntidade) {
    const QString pasta = dm.instalacao().RetornaCaminho(u"D");
    if (!QFileInfo(pasta).isDir())
        throw Erro(u"A pasta de dados da instalação não existe: "_s + QDir::toNativeSeparators(pasta));
    const QString arquivo = Instalacao::localizarArquivo(pasta, u"ZENTAPARAM.INI"_s);
    // The existing file is read first, so its other keys and sections are written back unchanged.
    IniFile ini = IniFile::ler(arquivo);
    ini.definir(kSecao, u"CAMINHO"_s, pastaSaida);
    ini.definir(kSecao, u"UNIDADE"_s, QString::number(posicaoEntidade));
    const QString erro = ini.gravar(arquivo);
    if (!erro.isEmpty())
        throw Erro(u"Não foi possível gravar "_s + QDir::toNativeSeparators(arquivo) + u": "_s + erro);
}

} // namespace duduv
