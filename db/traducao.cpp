/*
 * Turns exceptions and database error texts into the list of Mensagem values the window layer
 * shows. classificar maps an exception to an ErroInformado, and AppException dispatches on its
 * type to the server-status table, the record-set rules or the general rules; each of these gives
 * at most one message. TrataErroBanco runs its own numbered rules over a single database error
 * text, may query the database through the auxiliar callback, and can return several messages. The
 * support site, name and email come from DUDUV.INI and only shape the wording. Matching is mostly
 * done on an emMaiusculas copy of the text.
 */
#include "traducao.h"

#include "erros.h"
#include "ini.h"
#include "instalacao.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

const QString kS1 = u"Atualize a estrutura dos arquivos!!!"_s;
const QString kS2 = u"Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!"_s;
const QString kS3 = u"Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
                    u"Estrutura\"!!!"_s;

Mensagem atencao(const QString& texto, Icone icone = Icone::Informacao) { return {u"Atenção"_s, icone, texto}; }
Mensagem estrutura(const QString& texto) { return {u"ERRO DE ESTRUTURA"_s, Icone::Informacao, texto}; }

// The sentence that points to the support site; without a site it is left out, so the
// message still reads well. `ligacao` joins it to what comes before (" ou" when another
// way to update was named).
QString noSite(const QString& antes, const Suporte& s, const QString& depois = u"."_s,
               const QString& ligacao = u" ou"_s) {
    // With a blank site the sentence is just antes + depois. Otherwise ligacao, the site in quotes
    // and "Downloads" are put in between.
    if (s.site.trimmed().isEmpty())
        return antes + depois;
    return antes + ligacao + u" pela internet no site \""_s + s.site + u"\" - \"Downloads\""_s + depois;
}

QString contato(const Suporte& s) {
    if (s.nome.trimmed().isEmpty() && s.email.trimmed().isEmpty())
        return u"o suporte técnico"_s;
    // With a blank name but an email set, this gives "o suporte técnico" followed by a line break
    // and "ou email" with the address.
    QString c = s.nome.trimmed().isEmpty() ? u"o suporte técnico"_s : s.nome;
    if (!s.email.trimmed().isEmpty())
        c += u"\rou email "_s + s.email;
    return c;
}

// The server's lines: Qt joins them with " - ", the server with line feeds.
QString linhaSeguinte(const QString& t, qsizetype depoisDe) {
    qsizetype inicio = depoisDe;
    if (t.mid(inicio, 3) == u" - "_s)
        inicio += 3;
    else if (t.mid(inicio, 1) == u"\n"_s)
        inicio += 1;
    else if (t.mid(inicio, 2) == u"\r\n"_s)
        inicio += 2;
    else
        return {};
    qsizetype fim = t.size();
    // The line ends at the nearest of the three separators, or at the end of the text.
    for (const QString& sep : {u" - "_s, u"\n"_s, u"\r"_s}) {
        const qsizetype i = t.indexOf(sep, inicio);
        if (i >= 0 && i < fim)
            fim = i;
    }
    return t.mid(inicio, fim - inicio);
}

// Record-set rules 1 and 2: the field's name after "Field" up to the next single quote.
QString nomeDoCampo(const QString& t, qsizetype p) {
    // 7 is the length of "Field '": "T: Field 'NOME' not found" gives NOME. With no closing quote,
    // the name runs to the end of the text.
    const qsizetype inicio = p + 7;
    if (inicio > t.size())
        return {};
    const qsizetype aspa = t.indexOf(u'\'', inicio);
    return aspa < 0 ? t.mid(inicio) : t.mid(inicio, aspa - inicio);
}

Mensagens regrasConjunto(const QString& t, const Suporte& s) {
    const QString u = emMaiusculas(t);
    // "Field" is searched with its case as written, while the phrases are searched in the
    // uppercase copy.
    const qsizetype pField = t.indexOf(u"Field"_s);
    if (pField >= 0 && u.contains(u"NOT FOUND"_s)) {
        // Dropping the ": " before "Field" leaves the record-set name, which is the shape
        // classificar builds.
        const QString d = pField >= 2 ? t.left(pField - 2) : QString();
        return {estrutura(u"O Campo \""_s + nomeDoCampo(t, pField) + u"\" não foi encontrado na tabela "_s + d + u"!! "_s +
                          u"\r"_s + kS1 + u"\r"_s + kS2 + u"\r\r"_s +
                          noSite(u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                                 u"\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\""_s,
                                 s))};
    }
    if (pField >= 0 && u.contains(u"IS NOT OF THE EXPECTED TYPE"_s))
        return {estrutura(u"O Tipo do Campo \""_s + nomeDoCampo(t, pField) + u"\" foi modificado !!  "_s + u"\r"_s + kS1 +
                          u"\r"_s + kS3 + u"\r\r"_s +
                          noSite(u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\""_s, s,
                                 u"."_s, QString()))};
    // The first matching rule wins, so this exact "Key violation" gets the short message, and only
    // other texts containing the phrase reach the longer one below.
    if (t == u"Key violation"_s)
        return {atencao(u"Não foi possível inserir este Registro. Violação de Chave!!"_s, Icone::Aviso)};
    if (t == u"Master has detail records. Cannot delete or modify."_s)
        return {atencao(u"Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                        u"Verifique e tente novamente..."_s)};
    if (t.contains(u"a valid date"_s))
        return {atencao(u"Data inválida, favor redigitá-la."_s)};
    if (const qsizetype p = t.indexOf(u"must have a value"_s); p >= 0) {
        // Field 'X' must have a value: from the 7th character to before the blank.
        const qsizetype fim = std::max<qsizetype>(p - 1, 6);
        return {atencao(u"O Campo "_s + t.mid(6, fim - 6) + u" deve ser preenchido!!"_s)};
    }
    if (t.contains(u"Record locked by another user"_s))
        return {atencao(u"Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
                        u"mais tarde."_s)};
    if (t == u"Record/Key deleted"_s)
        return {atencao(u"Este registro foi excluído por outro usuário!!"_s)};
    if (t.contains(u"Field value required"_s)) {
        // At most P + 27 characters, P counted from 1 as the data layer counts positions.
        const qsizetype p = t.indexOf(u"Field:"_s);
        const QString n = p < 0 ? QString() : t.mid(p + 7, p + 1 + 27);
        return {atencao(u"O Campo "_s + n + u" deve ser preenchido!!"_s)};
    }
    if (t == u"Cannot perform this operation on a closed dataset"_s)
        return {atencao(u"Um Arquivo utilizado por esta janela não está Aberto!!"_s)};
    if (t.contains(u"There is no default printer currently selected"_s))
        return {atencao(u"ATENÇÃO! Não existe impressora instala ou definida como padrão."_s)};
    if (t.contains(u"Table does not exist"_s)) {
        const qsizetype p = t.indexOf(u"File:"_s);
        // 6 skips "File: ", leaving the file's name.
        return {atencao(u"O Arquivo não existe. -> "_s + (p < 0 ? QString() : t.mid(p + 6)))};
    }
    if (t.contains(u"Dataset not in edit or insert mode"_s))
        return {atencao(u"O Arquivo não está em modo edição ou inserção!!"_s)};
    if (t.contains(u"Cannot focus a disable"_s))
        return {atencao(u"Não é possível focar uma janela invisível ou inexistente!!"_s)};
    if (t.contains(u"empty dataset"_s))
        return {atencao(u"Operação inválida em uma tabela vazia!!"_s)};
    if (t.contains(u"Circular datalinks are not"_s))
        return {atencao(u"Ocorreu um Circular Datalink!!"_s)};
    if (t.contains(u"is not a valid floating point"_s))
        return {atencao(u"Número inválido favor redigitá-lo!"_s)};
    if (t.contains(u"Key violation"_s))
        return {atencao(u"Violação de chave primária! Código já existe! Verifique! \r"_s + t)};
    if (t.contains(u"Invalid input value."_s))
        return {atencao(u"Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
                        u"anterior"_s)};
    if (const qsizetype a = t.indexOf(u"is not a valid value for field"_s); a >= 0) {
        const qsizetype b = t.indexOf(u"The allowed range is"_s);
        const qsizetype c = t.indexOf(u"to"_s);
        const QString v = t.left(a).trimmed();
        QString f, l, h;
        // 32 skips the 30-character phrase, a blank and the opening quote; b - 3 stops before the
        // "'. " that precedes the range. Example: "abc is not a valid value for field 'QTD'. The
        // allowed range is 1 to 9." gives value abc, field QTD and low 1.
        if (b >= 0 && b - 3 >= a + 32)
            f = t.mid(a + 32, b - 3 - (a + 32));
        else
            f = t.mid(a + 31).trimmed().remove(u'\'').section(u'.', 0, 0);
        // 20 is the length of "The allowed range is".
        if (b >= 0 && c >= b + 20) {
            l = t.mid(b + 20, c - (b + 20)).trimmed();
            h = t.mid(c + 2).trimmed();
        }
        return {atencao(u"O Valor Informado de: <"_s + v + u"%> é Inválido!!  O Valor do Campo  <"_s + f +
                        u">  deve estar entre  <"_s + l + u">  e  <"_s + h + u"%>"_s)};
    }
    if (u.contains(u"UNABLE TO COMPLETE"_s)) {
        Mensagem m = atencao(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + t);
        // renovarConexao asks the window layer to renew the connection after the message.
        m.renovarConexao = true;
        return {m};
    }
    if (!t.isEmpty())
        return {atencao(t)};
    return {};
}

Mensagens regrasOutros(const QString& t, const Suporte& s) {
    const QString u = emMaiusculas(t);
    // Positions found in the uppercase copy are valid in t, because emMaiusculas never changes the
    // length.
    if (const qsizetype p = u.indexOf(u"TABLE UNKNOWN"_s); p >= 0) {
        const QString nome = linhaSeguinte(t, p + 13);
        return {estrutura(u"A Tabela \""_s + nome + u"\" não foi encontrada no banco de dados !! "_s + u"\r"_s + kS1 +
                          u"\r"_s + kS2 + u"\r\r"_s +
                          noSite(u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-"
                                 u"\"TABDEF\" pelo atualizador automático"_s,
                                 s, u". "_s))};
    }
    if (u.contains(u"COLUMN UNKNOWN"_s)) {
        const qsizetype p = u.indexOf(u"UNKNOWN"_s);
        // 7 skips "UNKNOWN".
        const QString nome = linhaSeguinte(t, p + 7).left(19999);
        QString texto = u"O Campo \""_s + nome + u"\" não foi encontrado na tabela !! "_s + u"\r"_s + kS1 + u"\r"_s + kS2 +
                        u"\r\r"_s +
                        u"Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                        u"através do módulo \"atualizador automático via internet\""_s;
        texto += s.site.trimmed().isEmpty() ? u"."_s : u" ou pelo site \""_s + s.site + u"\" - \"Downloads\"."_s;
        return {estrutura(texto)};
    }
    // A connection the server dropped (killed, restarted) fails like one it never took.
    if (u.contains(u"UNABLE TO COMPLETE"_s) || u.contains(u"ERROR READING DATA FROM THE CONNECTION"_s) ||
        u.contains(u"ERROR WRITING DATA TO THE CONNECTION"_s) || u.contains(u"CONNECTION SHUTDOWN"_s)) {
        Mensagem m = atencao(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s + t);
        m.renovarConexao = true;
        return {m};
    }
    // Another transaction holds the rows: the statement's transaction was undone whole.
    if (u.contains(u"DEADLOCK"_s) || u.contains(u"LOCK CONFLICT"_s) || u.contains(u"UPDATE CONFLICTS"_s))
        return {atencao(u"Outro usuário ou programa está alterando os mesmos registros do banco de dados; nada "
                        u"desta operação foi gravado.\rAguarde o término da outra alteração e tente novamente.\r\r"
                        u"Erro:"_s +
                        t)};
    // Every text ends in a message here, so regrasOutros never returns an empty list, unlike
    // regrasConjunto with an empty text.
    return {atencao(u"O seguinte erro ocorreu...\rErro:"_s + t)};
}

// Rules 3 and 4: a line feed, then T from the matched word up to and including the first
// double quote after it, or to the end of T.
QString textoDaRestricao(const QString& t, qsizetype inicio) {
    // The closing quote is kept. Example: at "FK_X\" on table" this gives a line feed followed by
    // FK_X".
    const qsizetype aspa = t.indexOf(u'"', inicio);
    return u"\n"_s + (aspa < 0 ? t.mid(inicio) : t.mid(inicio, aspa - inicio + 1));
}

Mensagem erroSemDono(const QString& texto) { return {u"Erro"_s, Icone::Erro, texto}; }

} // namespace

// Only ASCII a to z change, so accented letters stay lowercase; that is why rule 8 writes
// "OPERAçãO" in this mixed form. Each character maps to one character, so positions match t.
QString emMaiusculas(QStringView texto) {
    QString u = texto.toString();
    for (QChar& c : u)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return u;
}

Suporte Suporte::ler(const Instalacao& instalacao) {
    // DUDUV.INI is read from the program folder, never from the per-user folder.
    const IniFile ini = IniFile::ler(Instalacao::localizarArquivo(instalacao.pastaPrograma(), u"DUDUV.INI"_s));
    return {ini.valor(u"SUPORTE", u"Site"), ini.valor(u"SUPORTE", u"Nome"), ini.valor(u"SUPORTE", u"Email")};
}

ErroInformado classificar(const std::exception& e) {
    if (const auto* b = dynamic_cast<const ErroBanco*>(&e)) {
        // A nonzero status is looked up in the server table, and zero falls to the general rules.
        if (b->statusServidor() != 0)
            return {TipoErro::StatusServidor, b->mensagem(), b->statusServidor()};
        return {TipoErro::Outro, b->mensagem()};
    }
    if (const auto* c = dynamic_cast<const ErroConjunto*>(&e)) {
        // The situation in the words of the record-set rules.
        switch (c->situacao()) {
        case ErroConjunto::Situacao::CampoNaoEncontrado:
            return {TipoErro::ConjuntoRegistros, c->conjunto() + u": Field '"_s + c->campo() + u"' not found"_s};
        case ErroConjunto::Situacao::ForaDeEdicao:
            return {TipoErro::ConjuntoRegistros, c->conjunto() + u": Dataset not in edit or insert mode"_s};
        case ErroConjunto::Situacao::ConjuntoVazio:
            return {TipoErro::ConjuntoRegistros, c->conjunto() + u": Cannot perform this operation on an empty dataset"_s};
        }
    }
    if (const auto* c = dynamic_cast<const ErroConversao*>(&e))
        return {TipoErro::Conversao, c->mensagem()};
    if (const auto* o = dynamic_cast<const Erro*>(&e))
        return {TipoErro::Outro, o->mensagem()};
    // Exceptions outside this hierarchy use what(), decoded as local 8-bit text.
    return {TipoErro::Outro, QString::fromLocal8Bit(e.what())};
}

Mensagens MostraErroServidor(qint64 status, const QString& texto, const Suporte& suporte) {
    static const QMap<qint64, QString> tabela = {
        {335544321, u"Expressão numérica inválida ou string truncada. Contate Suporte"_s},
        {335544324, u"Endereço inválido para o Banco de dados. Conexão não está Ativa"_s},
        {335544346, u"Tabelas de Sistema Corrompidas"_s},
        {335544363, u"Operação inválida. Transação inválida ou Nula. Reinicie o Computador "_s},
        {335544375, u"O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
                    u"instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server "
                    u"não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço "
                    u"INTERBASE SERVER está ativo"_s},
        {335544402, u"Internal ERROR. "_s},
        {335544404, u"Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate "_s},
        {335544415, u"Internal ERROR. "_s},
        {335544451, u"A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por "
                    u"outro Usuário"_s},
        {335544466, u"Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
                    u"excluídos"_s},
        {335544472, u"Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"_s},
        {335544517, u"Exceção encontrata no banco de dados. "_s},
        {335544531, u"Voce não pode entrar com um Registro NULO."_s},
        {335544665, u"Chave Primária já existente. Regitro não pode ser duplicado"_s},
        {335544676, u"Falta de Memória no Servidor Interbase"_s},
        {335544706, u"O Nome do Servidor não foi Encontrado "_s},
        {335544721, u"O servidor de rede selecionado no SetupServer não foi encontrado "_s},
        {335544722, u"Erro na Conexão de Rede Local "_s},
        {335544726, u"Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"_s},
        {335544741, u"Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
                    u"selecionada ou tente mais tarde."_s},
        {335544751, u"O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"_s},
        {335544753, u"Usuário Já Existente no Interbase"_s},
        {335544754, u"Erro Adicionando Usuário"_s},
        {335544755, u"Erro Modificando dados do Usuário"_s},
        {335544756, u"Erro deletando Usuário do Servidor Interbase"_s},
    };
    // The codes whose message is followed by the error's own text.
    static const QList<qint64> comTexto = {335544324, 335544402, 335544415, 335544472,
                                           335544517, 335544706, 335544721, 335544722};
    const auto it = tabela.constFind(status);
    // A status missing from the table gives no message at all.
    if (it == tabela.cend())
        return {};
    QString mensagem = *it;
    // Only this status gets the support contact. The statuses in comTexto get the server's own
    // text appended.
    if (status == 335544404)
        mensagem += contato(suporte);
    else if (comTexto.contains(status))
        mensagem += texto;
    return {atencao(mensagem)};
}

Mensagens AppException(const ErroInformado& erro, const Suporte& suporte, bool sobDepurador) {
    switch (erro.tipo) {
    case TipoErro::StatusServidor:
        return MostraErroServidor(erro.status, erro.texto, suporte);
    case TipoErro::ConjuntoRegistros:
        return regrasConjunto(erro.texto, suporte);
    case TipoErro::Conversao:
        return {atencao(u"Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
                        u"seguinte Erro Ocorreu:"_s +
                        erro.texto)};
    case TipoErro::ViolacaoMemoria:
        // Outside a debugger, a memory violation shows nothing.
        if (!sobDepurador)
            return {};
        return {atencao(u"Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que "
                        u"você está operando\r e contate seu representante...\r\r"_s +
                        erro.texto)};
    case TipoErro::Outro:
        break;
    }
    return regrasOutros(erro.texto, suporte);
}

Mensagens AppException(const std::exception& e, const Suporte& suporte) { return AppException(classificar(e), suporte); }

// The rules do not exclude each other: every rule that matches appends its message, so one text
// can give several.
Mensagens TrataErroBanco(const QString& t, const ConsultaAuxiliar& auxiliar) {
    const QString u = emMaiusculas(t);
    Mensagens mensagens;
    bool falhaNaRegra8 = false;

    // 1. Discount detail key.
    if (u.contains(u"UNQ1_DESCON_DETALHE"_s) && u.contains(u"_RECEIT_DESCON_DETALHE"_s) && u.contains(u"_DESCSUB"_s) &&
        u.contains(u"_SUBORD"_s)) {
        try {
            // Both queries run through one call. The message appears only when both results come
            // back and either VALOR is "N"; if the queries fail, this rule stays silent.
            const QList<Consulta> r = auxiliar(
                {u"SELECT A.* FROM CONFIG_VORN A WHERE A.modulo = 'CONTAS' AND A.parametro = 'RECEITA_DETALHE' "_s,
                 u"SELECT A.* FROM CONFIG_VORN A WHERE A.modulo = 'CONTAS' AND A.parametro = 'CTA_PAG_DESCO' "_s});
            // An empty result reads as blank, not as "N".
            auto valor = [](const Consulta& c) { return c.vazia() ? QString() : c.texto(u"VALOR").trimmed(); };
            if (r.size() == 2 && (valor(r[0]) == u"N"_s || valor(r[1]) == u"N"_s))
                mensagens.append(atencao(
                    u"Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
                    u"parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da Ficha "
                    u"de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de "
                    u"Receita. \r\rOBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir "
                    u"data de encerramento. \r\rDescrição do problema: \r"_s +
                        t,
                    Icone::Aviso));
        } catch (const std::exception&) {
            // the check could not be made: this rule shows nothing
        }
    }
    // 2. Deadlock: the program ends.
    if (u.contains(u"DEADLOCK"_s)) {
        Mensagem m = atencao(u"Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                             u"problema entre em contato com seu representante ou suporte técnico, informando o problema "
                             u"abaixo.\r\rDescrição do problema: \r"_s +
                                 t,
                             Icone::Aviso);
        // encerrarPrograma tells the window layer to end the program once the message is shown.
        m.encerrarPrograma = true;
        mensagens.append(m);
    }
    // 3. Check on annulled values.
    if (const qsizetype p = u.indexOf(u"VALOR_MENOR_ANULADO"_s); p >= 0)
        mensagens.append(erroSemDono(u"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                                     u"devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:"_s +
                                     textoDaRestricao(t, p)));
    // 4. Foreign key: named FK_..., or Firebird's own words for it.
    {
        qsizetype p = u.indexOf(u"FK_"_s);
        if (p < 0 && u.contains(u"FOREIGN KEY"_s)) {
            // Without an FK_ name, p moves past the first double quote after the phrase, so the
            // shown text starts at the constraint's name. With no quote it starts at the phrase.
            const qsizetype aspa = t.indexOf(u'"', u.indexOf(u"FOREIGN KEY"_s));
            p = aspa >= 0 ? aspa + 1 : u.indexOf(u"FOREIGN KEY"_s);
        }
        if (p >= 0)
            mensagens.append(erroSemDono(u"Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                                         u"alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                                         u"estrangeira:"_s +
                                         textoDaRestricao(t, p)));
    }
    // 5. Primary or unique key.
    if (u.contains(u"UNIQUE INDEX"_s) || u.contains(u"PK_"_s) || u.contains(u"PRIMARY OR UNIQUE KEY"_s))
        mensagens.append(erroSemDono(
            u"Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r"_s + u));
    // 6. Required value: the data layer's words, or Firebird's NOT NULL refusal.
    if (u.contains(u"MUST HAVE A VALUE"_s) || (u.contains(u"VALIDATION ERROR FOR COLUMN"_s) && u.contains(u"*** NULL ***"_s)))
        mensagens.append(erroSemDono(u"Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"_s));
    // 7. Unknown column.
    if (u.contains(u"COLUMN UNKNOWN"_s))
        mensagens.append(erroSemDono(u"Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                                     u"Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                                     u"Anterior\r\rErro Campo Não Encontrado:"_s +
                                     u));
    // 8. Database locked for maintenance.
    if (u.contains(u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"_s) || u.contains(u"FALHA CATASTRóFICA"_s)) {
        try {
            // An empty result is thrown as an error so that the handler below sends it to the
            // fallback. BLOQBANCO "S" gives the detailed message; any other value shows the raw
            // text.
            const QList<Consulta> r = auxiliar({u"SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"_s});
            if (r.isEmpty())
                throw Erro(u"sem resultado"_s);
            const Consulta& c = r.first();
            if (!c.vazia() && c.texto(u"BLOQBANCO").trimmed() == u"S"_s)
                mensagens.append(erroSemDono(u"Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                             u"manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                             u"bloqueio: "_s +
                                             c.texto(u"BLOQNOME") + u"\r"_s + u"Mensagem do usuário: "_s +
                                             c.texto(u"BLOQMSG") + u"\r\r"_s + u"Erro:"_s + t));
            else
                mensagens.append(erroSemDono(t));
        } catch (const std::exception&) {
            // This makes the fallback message appear even when other rules already added messages.
            falhaNaRegra8 = true;
        }
    }
    // 9. Fallback.
    if (mensagens.isEmpty() || falhaNaRegra8)
        mensagens.append(erroSemDono(u"Ocorreram Problemas...\r"_s + t));
    return mensagens;
}

} // namespace duduv
