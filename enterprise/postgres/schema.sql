-- The enterprise database on PostgreSQL.
--
-- Every Oracle schema is a schema of quoted upper-case name and every object keeps its
-- Oracle name, so the translated statements reach "KERVO_PEC"."CONTROLE_VEICULO" as
-- written. Numbers are numeric, dates timestamp(0), pictures bytea. Text columns that users
-- can overflow carry no width of their own but a constraint TAMANHO_<column>, so that the
-- error names the column and the error-message function can say which one; the others keep
-- their width as varchar(n).
--
-- Package routines are functions named "PACKAGE.ROUTINE" in the owner's schema. They run
-- with their owner's rights, as Oracle's packages do. The package state lives in session
-- settings (kervo.*), the session table in a table keyed by a random key each session
-- draws for itself: both are private to one session. Roles, users and grants are made by the setup code
-- (enterprise/postgres/PostgresDb.cpp), which knows the names of this database's roles.

CREATE SCHEMA "KERVO";
CREATE SCHEMA "KERVO_FIS";
CREATE SCHEMA "KERVO_VEN";
CREATE SCHEMA "KERVO_RH";
CREATE SCHEMA "KERVO_FRO";
CREATE SCHEMA "KERVO_PEC";
CREATE SCHEMA IF NOT EXISTS ora;
-- Internal helpers and the password hashing, never granted to the users.
CREATE SCHEMA kervo_private;
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA kervo_private;

-- Database users (PostgreSQL log-in roles of the same name, which hold the password) and
-- the companies each may work with.

CREATE TABLE "KERVO"."USUARIO" (
    "NOME_USUARIO" varchar(30) NOT NULL PRIMARY KEY
);

CREATE TABLE "KERVO"."PARAMETRO" (
    "NOME_PARAMETRO" varchar(60) NOT NULL PRIMARY KEY,
    "VALOR" varchar(200)
);

-- The enterprise roles: the Oracle name, the PostgreSQL role holding its rights in this
-- database, and the bcrypt hash of its password (never the password). The programs take a
-- role by a challenge and a proof, as SCRAM-SHA-256 does, so the password is never in a
-- statement: for that the role keeps a salt, an iteration count and the stored key,
-- SHA-256(HMAC(PBKDF2-SHA-256(password, salt, count), 'Client Key')).
CREATE TABLE kervo_private.papel (
    nome_papel text NOT NULL PRIMARY KEY,
    papel_pg name NOT NULL UNIQUE,
    senha_hash text, -- a role made before the stored keys: its password's crypt() hash
    sal bytea,
    iteracoes integer,
    chave_guardada bytea
);

-- The challenge each session was handed last, good for one answer and a minute.
CREATE TABLE kervo_private.desafio (
    pid integer NOT NULL PRIMARY KEY,
    nome_papel text NOT NULL,
    desafio text NOT NULL,
    criado timestamptz NOT NULL DEFAULT clock_timestamp()
);

CREATE SEQUENCE "KERVO_PEC"."SQ_CONTROLE_VEICULO";

-- Companies (plants).

CREATE TABLE "KERVO_FIS"."EMPRESA" (
    "CODIGO_EMPRESA" numeric NOT NULL PRIMARY KEY,
    "RAZAO_SOCIAL" varchar(100) NOT NULL,
    "NOME_FANTASIA" varchar(60),
    "CNPJ" varchar(18),
    "CIDADE" varchar(60),
    "UF" varchar(2),
    "LOGOTIPO" bytea
);

CREATE TABLE "KERVO"."USUARIO_EMPRESA" (
    "NOME_USUARIO" varchar(30) NOT NULL REFERENCES "KERVO"."USUARIO" ("NOME_USUARIO") ON DELETE CASCADE,
    "CODIGO_EMPRESA" numeric NOT NULL REFERENCES "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA") ON DELETE CASCADE,
    PRIMARY KEY ("NOME_USUARIO", "CODIGO_EMPRESA")
);

-- Inconsistencies of a failed online accounting posting.

CREATE TABLE "KERVO_FIS"."INCONSISTENCIA_CONTABILIZACAO" (
    "CODIGO_EMPRESA" numeric,
    "DATA" timestamp(0),
    "CHAVE" numeric,
    "ESPECIE" varchar(40),
    "DOCUMENTO" varchar(40),
    "DESCRICAO_ERRO" varchar(4000)
);

-- Persons and firms, their roles (drivers have a role of type code 7), carriers.

CREATE TABLE "KERVO_VEN"."ENTIDADE" (
    "ID_ENTIDADE" numeric NOT NULL PRIMARY KEY,
    "NOME" varchar(100) NOT NULL,
    "CPF_CNPJ" varchar(18),
    "TIPO_PESSOA" varchar(1) CHECK ("TIPO_PESSOA" IN ('F', 'J')),
    "DATA_CADASTRO" timestamp(0)
);

CREATE VIEW "KERVO_VEN"."V_ENTIDADE" AS
SELECT "ID_ENTIDADE", "NOME", "CPF_CNPJ", "TIPO_PESSOA", "DATA_CADASTRO"
  FROM "KERVO_VEN"."ENTIDADE";

CREATE TABLE "KERVO_VEN"."TIPO_ENTIDADE" (
    "ID_TIPO_ENTIDADE" numeric NOT NULL PRIMARY KEY,
    "CODIGO_TIPO_ENTIDADE" numeric NOT NULL UNIQUE,
    "DESCRICAO" varchar(60) NOT NULL
);

CREATE TABLE "KERVO_VEN"."RELACIONAMENTO_ENTIDADE" (
    "ID_ENTIDADE" numeric NOT NULL REFERENCES "KERVO_VEN"."ENTIDADE" ("ID_ENTIDADE") ON DELETE CASCADE,
    "ID_TIPO_ENTIDADE" numeric NOT NULL REFERENCES "KERVO_VEN"."TIPO_ENTIDADE" ("ID_TIPO_ENTIDADE"),
    PRIMARY KEY ("ID_ENTIDADE", "ID_TIPO_ENTIDADE")
);

CREATE TABLE "KERVO_VEN"."TRANSPORTADORA" (
    "CODIGO_TRANSPORTADORA" numeric NOT NULL PRIMARY KEY,
    "CGC" varchar(18) UNIQUE,
    "RAZAO_SOCIAL" varchar(100) NOT NULL,
    "ID_ENTIDADE" numeric REFERENCES "KERVO_VEN"."ENTIDADE" ("ID_ENTIDADE"),
    "ANTT" varchar(20)
);

-- Staff; the active ones carry their photograph through the view.

CREATE TABLE "KERVO_RH"."FUNCIONARIO" (
    "CODIGO_FUNCIONARIO" numeric NOT NULL PRIMARY KEY,
    "NOME" varchar(100) NOT NULL,
    "ID_ENTIDADE" numeric REFERENCES "KERVO_VEN"."ENTIDADE" ("ID_ENTIDADE"),
    "CODIGO_EMPRESA" numeric REFERENCES "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA"),
    "CARGO" varchar(60),
    "DATA_ADMISSAO" timestamp(0),
    "DATA_DEMISSAO" timestamp(0),
    "FOTO" bytea,
    "NOME_ARQUIVO_FOTO" varchar,
    CONSTRAINT "TAMANHO_NOME_ARQUIVO_FOTO" CHECK (char_length("NOME_ARQUIVO_FOTO") <= 30)
);

CREATE INDEX "IX_FUNCIONARIO_ENTIDADE" ON "KERVO_RH"."FUNCIONARIO" ("ID_ENTIDADE");

CREATE VIEW "KERVO_RH"."V_FUNCIONARIO_ATIVO" AS
SELECT "CODIGO_FUNCIONARIO", "NOME", "ID_ENTIDADE", "CODIGO_EMPRESA", "CARGO", "DATA_ADMISSAO",
       "FOTO", "NOME_ARQUIVO_FOTO"
  FROM "KERVO_RH"."FUNCIONARIO"
 WHERE "DATA_DEMISSAO" IS NULL;

-- Fleet: equipment with brand, model and type; owners, joined to carriers by tax number.

CREATE TABLE "KERVO_FRO"."PROPRIETARIO" (
    "CODIGO_PROPRIETARIO" numeric NOT NULL PRIMARY KEY,
    "NOME" varchar(100) NOT NULL,
    "CNPJ_CPF" varchar(18)
);

CREATE TABLE "KERVO_FRO"."MARCA" (
    "CODIGO_MARCA" numeric NOT NULL PRIMARY KEY,
    "DESCRICAO_MARCA" varchar(40) NOT NULL
);

CREATE TABLE "KERVO_FRO"."MODELO" (
    "CODIGO_MODELO" numeric NOT NULL PRIMARY KEY,
    "CODIGO_MARCA" numeric NOT NULL REFERENCES "KERVO_FRO"."MARCA" ("CODIGO_MARCA"),
    "DESCRICAO_MODELO" varchar(40) NOT NULL
);

CREATE TABLE "KERVO_FRO"."TIPO_EQUIPAMENTO" (
    "CODIGO_TIPO_EQUIPAMENTO" numeric NOT NULL PRIMARY KEY,
    "DESCRICAO_TIPO" varchar(40) NOT NULL
);

-- CODIGO_PROPRIETARIO has no foreign key: equipment whose owner row is missing exists in
-- the register and must stay out of the vehicle look-ups, not out of the table.
CREATE TABLE "KERVO_FRO"."EQUIPAMENTO" (
    "CODIGO_EQUIPAMENTO" numeric NOT NULL PRIMARY KEY,
    "NUMERO_PLACA" varchar,
    "CODIGO_MODELO" numeric REFERENCES "KERVO_FRO"."MODELO" ("CODIGO_MODELO"),
    "CODIGO_TIPO_EQUIPAMENTO" numeric REFERENCES "KERVO_FRO"."TIPO_EQUIPAMENTO" ("CODIGO_TIPO_EQUIPAMENTO"),
    "CODIGO_PROPRIETARIO" numeric,
    "ANO_FABRICACAO" numeric,
    "ATIVO_INATIVO" varchar(1) NOT NULL DEFAULT 'A', -- 'A' active, anything else inactive
    "DATA_BAIXA" timestamp(0),                       -- set when written off
    "SITUACAO_BLOQUEIO" varchar(1),                  -- 'B' blocked for transport, 'D' unblocked
    CONSTRAINT "TAMANHO_NUMERO_PLACA" CHECK (char_length("NUMERO_PLACA") <= 10)
);

CREATE INDEX "IX_EQUIPAMENTO_PLACA"
    ON "KERVO_FRO"."EQUIPAMENTO" (replace(replace("NUMERO_PLACA", ' ', ''), '-', ''));

-- The type joined, not looked up row by row: a statement that joins the view lets the planner
-- read the types once, and one that leaves the type out does not read them.
CREATE VIEW "KERVO_FRO"."V_EQUIPAMENTO" AS
SELECT E."CODIGO_EQUIPAMENTO", E."NUMERO_PLACA", T."DESCRICAO_TIPO",
       E."ATIVO_INATIVO", E."DATA_BAIXA", E."SITUACAO_BLOQUEIO", E."CODIGO_PROPRIETARIO",
       E."CODIGO_MODELO", E."CODIGO_TIPO_EQUIPAMENTO", E."ANO_FABRICACAO"
  FROM "KERVO_FRO"."EQUIPAMENTO" E
  LEFT JOIN "KERVO_FRO"."TIPO_EQUIPAMENTO" T ON T."CODIGO_TIPO_EQUIPAMENTO" = E."CODIGO_TIPO_EQUIPAMENTO";

-- Gatehouse: vehicle movements and the weighings that name them.

CREATE TABLE "KERVO_PEC"."CONTROLE_VEICULO" (
    "SEQUENCIAL_CONTROLE_VEICULO" numeric NOT NULL PRIMARY KEY,
    "PLACA_VEICULO" varchar NOT NULL,
    "PLACA_CAVALO" varchar,
    "CODIGO_VEICULO" numeric,   -- fleet code; old movements may name equipment no longer there
    "CODIGO_EMPRESA" numeric REFERENCES "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA"),
    "DATA_CHEGADA" timestamp(0),
    "KM_CHEGADA" numeric,
    "DATA_ENTRADA" timestamp(0),
    "DATA_SAIDA" timestamp(0),  -- null while the vehicle is inside: a pending movement
    "KM_SAIDA" numeric,
    "CODIGO_MOTORISTA" numeric, -- employee code; a typed driver has none
    "MOTORISTA" varchar,
    "DESTINO" varchar,
    "MOTIVO" varchar,
    "PREVISAO_RETORNO" timestamp(0),
    "CODIGO_OBJETO_CUSTO" numeric,
    "DATA_CRIACAO" timestamp(0),
    "USUARIO_CRIACAO" varchar,
    "FOTO" bytea,
    "NOME_ARQUIVO_FOTO" varchar,
    CONSTRAINT "TAMANHO_PLACA_VEICULO" CHECK (char_length("PLACA_VEICULO") <= 10),
    CONSTRAINT "TAMANHO_PLACA_CAVALO" CHECK (char_length("PLACA_CAVALO") <= 10),
    CONSTRAINT "TAMANHO_MOTORISTA" CHECK (char_length("MOTORISTA") <= 100),
    CONSTRAINT "TAMANHO_DESTINO" CHECK (char_length("DESTINO") <= 100),
    CONSTRAINT "TAMANHO_MOTIVO" CHECK (char_length("MOTIVO") <= 250),
    CONSTRAINT "TAMANHO_USUARIO_CRIACAO" CHECK (char_length("USUARIO_CRIACAO") <= 30),
    CONSTRAINT "TAMANHO_NOME_ARQUIVO_FOTO" CHECK (char_length("NOME_ARQUIVO_FOTO") <= 30)
);

CREATE TABLE "KERVO_PEC"."PESAGEM" (
    "ID_PESAGEM" numeric NOT NULL PRIMARY KEY,
    "SEQUENCIAL_CONTROLE_VEICULO" numeric
        REFERENCES "KERVO_PEC"."CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO"),
    "CODIGO_EMPRESA" numeric REFERENCES "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA"),
    "DATA_PESAGEM" timestamp(0),
    "PLACA_VEICULO" varchar(10),
    "PESO_ENTRADA" numeric,
    "PESO_SAIDA" numeric
);

-- Deleting a movement checks its weighings through this index.
CREATE INDEX "IX_PESAGEM_CONTROLE_VEICULO"
    ON "KERVO_PEC"."PESAGEM" ("SEQUENCIAL_CONTROLE_VEICULO");

-- One pending movement per plate, blanks and hyphens ignored, in every company: two gate workstations
-- that check and store the same plate at the same moment cannot both succeed. The
-- error-message function knows this index by name.
CREATE UNIQUE INDEX "UK_CONTROLE_VEICULO_PENDENTE"
    ON "KERVO_PEC"."CONTROLE_VEICULO" (replace(replace("PLACA_VEICULO", ' ', ''), '-', ''))
 WHERE "DATA_SAIDA" IS NULL;

-- The gatehouse list reads one company's movements of a few days by arrival, entry or exit.
CREATE INDEX "IX_CONTROLE_VEICULO_CHEGADA"
    ON "KERVO_PEC"."CONTROLE_VEICULO" ("CODIGO_EMPRESA", "DATA_CHEGADA");
CREATE INDEX "IX_CONTROLE_VEICULO_ENTRADA"
    ON "KERVO_PEC"."CONTROLE_VEICULO" ("CODIGO_EMPRESA", "DATA_ENTRADA");
CREATE INDEX "IX_CONTROLE_VEICULO_SAIDA"
    ON "KERVO_PEC"."CONTROLE_VEICULO" ("CODIGO_EMPRESA", "DATA_SAIDA");
-- The yard board's late returns take the last movement of each fleet vehicle; movements
-- without a fleet vehicle stay out of it, as on SQLite.
CREATE INDEX "IX_CONTROLE_VEICULO_VEICULO"
    ON "KERVO_PEC"."CONTROLE_VEICULO" ("CODIGO_VEICULO", "SEQUENCIAL_CONTROLE_VEICULO")
 WHERE "CODIGO_VEICULO" IS NOT NULL;
-- The plate search of the list and the pending-plate check, blanks and hyphens ignored.
CREATE INDEX "IX_CONTROLE_VEICULO_PLACA"
    ON "KERVO_PEC"."CONTROLE_VEICULO" (replace(replace("PLACA_VEICULO", ' ', ''), '-', ''));

-- Screens that show who is inside (the yard board) read again when another gate commits a
-- movement: each statement that writes the table announces it on a channel named as the
-- table, in lower case ('kervo_pec.controle_veiculo'), which the engine's ChangeWatcher
-- listens to. The server delivers the announcement at commit, once per transaction, and
-- never for a transaction rolled back.
CREATE FUNCTION kervo_private.anuncia_mudanca() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    PERFORM pg_notify(lower(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME), '');
    RETURN NULL;
END
$$;

CREATE TRIGGER anuncia_mudanca AFTER INSERT OR UPDATE OR DELETE ON "KERVO_PEC"."CONTROLE_VEICULO"
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.anuncia_mudanca();

-- The movements' audit trail: one row per insert, change or delete of a movement (the
-- action), with one row per column it set, changed or removed, the values written as text.
-- A photograph is written as its size and its SHA-256, never its bytes. The trigger writes
-- it with its owner's rights, whoever changes a movement and by whatever tool; the users
-- may read it, and no one but its owner may write, change or delete it (the grants in the
-- setup code), except the erasure of a person's name ("PKG_AUDITORIA.APAGA_NOME"), which
-- records itself. Actions: I insert, A change, E delete, F photograph stored, R photograph
-- removed, P a person's name erased.
CREATE SEQUENCE "KERVO_PEC"."SQ_AUDITORIA_CONTROLE_VEICULO";

CREATE TABLE "KERVO_PEC"."AUDITORIA_CONTROLE_VEICULO" (
    "ID_AUDITORIA" numeric NOT NULL PRIMARY KEY,
    "SEQUENCIAL_CONTROLE_VEICULO" numeric NOT NULL,
    "DATA_HORA" timestamp(0) NOT NULL,
    "USUARIO" varchar(63),
    "ESTACAO" varchar(100),
    "ACAO" varchar(1) NOT NULL CHECK ("ACAO" IN ('I', 'A', 'E', 'F', 'R', 'P'))
);

CREATE INDEX "IX_AUDITORIA_CONTROLE_VEICULO"
    ON "KERVO_PEC"."AUDITORIA_CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO", "ID_AUDITORIA");

CREATE TABLE "KERVO_PEC"."AUDITORIA_CONTROLE_COLUNA" (
    "ID_AUDITORIA" numeric NOT NULL,
    "COLUNA" varchar(30) NOT NULL,
    "VALOR_ANTERIOR" varchar(4000),
    "VALOR_NOVO" varchar(4000),
    PRIMARY KEY ("ID_AUDITORIA", "COLUNA")
);

-- The workstation: what the program said when it connected (kervo.estacao, its host name),
-- else the address it connected from.
CREATE FUNCTION kervo_private.estacao() RETURNS text
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT coalesce(nullif(current_setting('kervo.estacao', true), ''), host(inet_client_addr()), 'local')
$$;

CREATE FUNCTION kervo_private.resumo_foto(p_foto bytea) RETURNS text
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
    SELECT length(p_foto) || ' bytes, SHA-256 ' || encode(sha256(p_foto), 'hex')
$$;

CREATE FUNCTION kervo_private.audita_controle_veiculo() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    a "KERVO_PEC"."CONTROLE_VEICULO"; -- before; all null for an insert
    d "KERVO_PEC"."CONTROLE_VEICULO"; -- after; all null for a delete
    v_id numeric := nextval('"KERVO_PEC"."SQ_AUDITORIA_CONTROLE_VEICULO"');
    v_acao text;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        a := OLD;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        d := NEW;
    END IF;
    INSERT INTO "KERVO_PEC"."AUDITORIA_CONTROLE_COLUNA" ("ID_AUDITORIA", "COLUNA", "VALOR_ANTERIOR", "VALOR_NOVO")
    SELECT v_id, c.coluna, c.antes, c.depois
      FROM (VALUES
            ('SEQUENCIAL_CONTROLE_VEICULO', a."SEQUENCIAL_CONTROLE_VEICULO"::text, d."SEQUENCIAL_CONTROLE_VEICULO"::text),
            ('PLACA_VEICULO', a."PLACA_VEICULO"::text, d."PLACA_VEICULO"::text),
            ('PLACA_CAVALO', a."PLACA_CAVALO"::text, d."PLACA_CAVALO"::text),
            ('CODIGO_VEICULO', a."CODIGO_VEICULO"::text, d."CODIGO_VEICULO"::text),
            ('CODIGO_EMPRESA', a."CODIGO_EMPRESA"::text, d."CODIGO_EMPRESA"::text),
            ('DATA_CHEGADA', to_char(a."DATA_CHEGADA", 'DD/MM/YYYY HH24:MI:SS'), to_char(d."DATA_CHEGADA", 'DD/MM/YYYY HH24:MI:SS')),
            ('KM_CHEGADA', a."KM_CHEGADA"::text, d."KM_CHEGADA"::text),
            ('DATA_ENTRADA', to_char(a."DATA_ENTRADA", 'DD/MM/YYYY HH24:MI:SS'), to_char(d."DATA_ENTRADA", 'DD/MM/YYYY HH24:MI:SS')),
            ('DATA_SAIDA', to_char(a."DATA_SAIDA", 'DD/MM/YYYY HH24:MI:SS'), to_char(d."DATA_SAIDA", 'DD/MM/YYYY HH24:MI:SS')),
            ('KM_SAIDA', a."KM_SAIDA"::text, d."KM_SAIDA"::text),
            ('CODIGO_MOTORISTA', a."CODIGO_MOTORISTA"::text, d."CODIGO_MOTORISTA"::text),
            ('MOTORISTA', a."MOTORISTA"::text, d."MOTORISTA"::text),
            ('DESTINO', a."DESTINO"::text, d."DESTINO"::text),
            ('MOTIVO', a."MOTIVO"::text, d."MOTIVO"::text),
            ('PREVISAO_RETORNO', to_char(a."PREVISAO_RETORNO", 'DD/MM/YYYY HH24:MI:SS'), to_char(d."PREVISAO_RETORNO", 'DD/MM/YYYY HH24:MI:SS')),
            ('CODIGO_OBJETO_CUSTO', a."CODIGO_OBJETO_CUSTO"::text, d."CODIGO_OBJETO_CUSTO"::text),
            ('DATA_CRIACAO', to_char(a."DATA_CRIACAO", 'DD/MM/YYYY HH24:MI:SS'), to_char(d."DATA_CRIACAO", 'DD/MM/YYYY HH24:MI:SS')),
            ('USUARIO_CRIACAO', a."USUARIO_CRIACAO"::text, d."USUARIO_CRIACAO"::text),
            ('NOME_ARQUIVO_FOTO', a."NOME_ARQUIVO_FOTO"::text, d."NOME_ARQUIVO_FOTO"::text),
            ('FOTO', CASE WHEN a."FOTO" IS DISTINCT FROM d."FOTO" THEN kervo_private.resumo_foto(a."FOTO") END,
                     CASE WHEN a."FOTO" IS DISTINCT FROM d."FOTO" THEN kervo_private.resumo_foto(d."FOTO") END)
           ) AS c (coluna, antes, depois)
     WHERE c.antes IS DISTINCT FROM c.depois
       AND (c.coluna <> 'SEQUENCIAL_CONTROLE_VEICULO' OR TG_OP = 'UPDATE');
    IF NOT FOUND THEN -- an update that changed nothing
        RETURN NULL;
    END IF;
    v_acao := CASE TG_OP WHEN 'INSERT' THEN 'I' WHEN 'DELETE' THEN 'E' ELSE
                  CASE WHEN EXISTS (SELECT 1 FROM "KERVO_PEC"."AUDITORIA_CONTROLE_COLUNA"
                                     WHERE "ID_AUDITORIA" = v_id AND "COLUNA" NOT IN ('FOTO', 'NOME_ARQUIVO_FOTO'))
                       THEN 'A' WHEN d."FOTO" IS NULL THEN 'R' ELSE 'F' END
              END;
    INSERT INTO "KERVO_PEC"."AUDITORIA_CONTROLE_VEICULO"
           ("ID_AUDITORIA", "SEQUENCIAL_CONTROLE_VEICULO", "DATA_HORA", "USUARIO", "ESTACAO", "ACAO")
    VALUES (v_id, coalesce(d."SEQUENCIAL_CONTROLE_VEICULO", a."SEQUENCIAL_CONTROLE_VEICULO"), ora.sysdate(),
            upper(session_user::text), kervo_private.estacao(), v_acao);
    RETURN NULL;
END
$$;

CREATE TRIGGER audita AFTER INSERT OR UPDATE OR DELETE ON "KERVO_PEC"."CONTROLE_VEICULO"
    FOR EACH ROW EXECUTE FUNCTION kervo_private.audita_controle_veiculo();

-- A driver's name written in the audit trail of a movement that no longer carries it gives
-- way to a mark (names compare in upper case, without the blanks around them), and the
-- erasure is recorded as an action of its own. Returns how many values were erased.
CREATE FUNCTION "KERVO_PEC"."PKG_AUDITORIA.APAGA_NOME"(p_movimento numeric, p_nome text) RETURNS numeric
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_motorista text;
    v_apagados numeric;
BEGIN
    IF p_movimento IS NULL OR coalesce(p_nome, '') = '' THEN
        RAISE EXCEPTION 'ORA-20013: informe o movimento e o nome a apagar';
    END IF;
    SELECT "MOTORISTA" INTO v_motorista FROM "KERVO_PEC"."CONTROLE_VEICULO"
     WHERE "SEQUENCIAL_CONTROLE_VEICULO" = p_movimento;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-20011: o movimento % não existe', p_movimento;
    ELSIF upper(btrim(v_motorista)) = upper(btrim(p_nome)) THEN
        RAISE EXCEPTION 'ORA-20012: o movimento % ainda tem o nome do motorista: apague-o primeiro', p_movimento;
    END IF;
    UPDATE "KERVO_PEC"."AUDITORIA_CONTROLE_COLUNA"
       SET "VALOR_ANTERIOR" = CASE WHEN upper(btrim("VALOR_ANTERIOR")) = upper(btrim(p_nome))
                                   THEN '[apagado]' ELSE "VALOR_ANTERIOR" END,
           "VALOR_NOVO" = CASE WHEN upper(btrim("VALOR_NOVO")) = upper(btrim(p_nome))
                               THEN '[apagado]' ELSE "VALOR_NOVO" END
     WHERE "COLUNA" = 'MOTORISTA'
       AND (upper(btrim("VALOR_ANTERIOR")) = upper(btrim(p_nome)) OR upper(btrim("VALOR_NOVO")) = upper(btrim(p_nome)))
       AND "ID_AUDITORIA" IN (SELECT "ID_AUDITORIA" FROM "KERVO_PEC"."AUDITORIA_CONTROLE_VEICULO"
                               WHERE "SEQUENCIAL_CONTROLE_VEICULO" = p_movimento);
    GET DIAGNOSTICS v_apagados = ROW_COUNT;
    INSERT INTO "KERVO_PEC"."AUDITORIA_CONTROLE_VEICULO"
           ("ID_AUDITORIA", "SEQUENCIAL_CONTROLE_VEICULO", "DATA_HORA", "USUARIO", "ESTACAO", "ACAO")
    VALUES (nextval('"KERVO_PEC"."SQ_AUDITORIA_CONTROLE_VEICULO"'), p_movimento, ora.sysdate(),
            upper(session_user::text), kervo_private.estacao(), 'P');
    RETURN v_apagados;
END
$$;

-- Roles by type, for the driver look-ups that start from role type 7.
CREATE INDEX "IX_RELACIONAMENTO_TIPO"
    ON "KERVO_VEN"."RELACIONAMENTO_ENTIDADE" ("ID_TIPO_ENTIDADE", "ID_ENTIDADE");

-- The session table: rows of one session are seen by that session only. Each session
-- draws a random key on its first use, kept in a setting of its own that no other session
-- can read; the rows carry it and the server process that wrote them.

CREATE TABLE kervo_private.sessao_dados (
    sessao text NOT NULL,
    processo integer NOT NULL DEFAULT pg_backend_pid(),
    "NAME" varchar(100),
    "C_VALUE" varchar(4000),
    "N_VALUE" numeric,
    morto_desde timestamptz -- when its process was first found gone
);
CREATE INDEX sessao_dados_sessao ON kervo_private.sessao_dados (sessao);

CREATE FUNCTION kervo_private.sessao() RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
    v_chave text := nullif(current_setting('kervo.sessao', true), '');
BEGIN
    IF v_chave IS NULL THEN
        v_chave := gen_random_uuid()::text;
        PERFORM set_config('kervo.sessao', v_chave, false);
        RAISE NOTICE USING MESSAGE = 'ora-session-setting', DETAIL = 'kervo.sessao';
    END IF;
    RETURN v_chave;
END
$$;

ALTER TABLE kervo_private.sessao_dados ALTER COLUMN sessao SET DEFAULT kervo_private.sessao();

-- Rows of sessions that ended go when a session writes its own, a day after their process
-- was found gone: a gate whose connection fell (a server restart) connects again with the
-- same session on its next statement, whenever that is, and takes its rows back.
CREATE FUNCTION kervo_private.limpa_sessoes() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    UPDATE kervo_private.sessao_dados D SET morto_desde = clock_timestamp()
     WHERE morto_desde IS NULL AND NOT EXISTS (SELECT 1 FROM pg_stat_activity A WHERE A.pid = D.processo);
    DELETE FROM kervo_private.sessao_dados WHERE morto_desde < clock_timestamp() - interval '1 day';
    RETURN NULL;
END
$$;

CREATE TRIGGER limpa_sessoes BEFORE INSERT ON kervo_private.sessao_dados
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.limpa_sessoes();

-- A session the engine made again after losing the connection takes back the rows of the
-- one it replaces (its key came back with its settings), before another session's insert
-- clears them as the rows of a session that ended.
CREATE FUNCTION kervo_private.retoma_sessao() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    UPDATE kervo_private.sessao_dados D SET processo = pg_backend_pid(), morto_desde = NULL
     WHERE sessao = nullif(current_setting('kervo.sessao', true), '')
       AND NOT EXISTS (SELECT 1 FROM pg_stat_activity A WHERE A.pid = D.processo);
END
$$;

CREATE OR REPLACE FUNCTION ora.session_resumed() RETURNS void
LANGUAGE sql SET search_path = pg_catalog AS $$ SELECT kervo_private.retoma_sessao() $$;

CREATE VIEW "KERVO"."KERVO_SESSION" WITH (security_barrier) AS
SELECT "NAME", "C_VALUE", "N_VALUE"
  FROM kervo_private.sessao_dados
 WHERE sessao = kervo_private.sessao()
  WITH CASCADED CHECK OPTION;

-- SYSDATE: the server's clock plus the offset kept in the parameters, whole seconds.

-- The offset alone, readable by every user: the view reads the parameters with its owner's
-- rights, so SYSDATE runs with the caller's. A function of its owner's rights would set the
-- search path again on every call, and a statement calls SYSDATE for each of its rows.
CREATE VIEW kervo_private.deslocamento_sysdate AS
    SELECT "VALOR" FROM "KERVO"."PARAMETRO" WHERE "NOME_PARAMETRO" = 'DESLOCAMENTO SYSDATE';
GRANT SELECT ON kervo_private.deslocamento_sysdate TO PUBLIC;

CREATE OR REPLACE FUNCTION ora.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT CAST(localtimestamp OPERATOR(pg_catalog.+) pg_catalog.make_interval(secs => coalesce(
               (SELECT CAST("VALOR" AS numeric) FROM kervo_private.deslocamento_sysdate), 0)) AS timestamp(0))
$$;

-- SET ROLE r IDENTIFIED BY pw. PostgreSQL has no password-protected roles, and a member of
-- a role may always SET ROLE to it without any password; so the users are not members of
-- the enterprise role. Within one transaction the password is checked, the session user
-- is made a member, the role is made current for the session and the membership is taken
-- back: no other session ever sees the membership, and the role stays current.

-- The role of that name, or Oracle's error for a role that does not exist.
CREATE FUNCTION kervo_private.papel_nomeado(p_nome text) RETURNS kervo_private.papel
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_papel kervo_private.papel;
BEGIN
    SELECT * INTO v_papel FROM kervo_private.papel WHERE nome_papel = p_nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = '42704',
            MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', p_nome);
    END IF;
    RETURN v_papel;
END
$$;

-- Oracle's error for a missing or wrong role password.
CREATE FUNCTION kervo_private.recusa_senha(p_nome text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = '28P01',
        MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', p_nome);
END
$$;

-- The stored key of a password, made as the engine makes it: SHA-256 of
-- HMAC(PBKDF2-HMAC-SHA-256(password, salt, iterations), 'Client Key').
CREATE FUNCTION kervo_private.chave_guardada_de(p_senha text, p_sal bytea, p_iteracoes integer) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
DECLARE
    v_senha bytea := convert_to(p_senha, 'UTF8');
    v_u bytea := kervo_private.hmac(p_sal || '\x00000001'::bytea, v_senha, 'sha256');
    v_soma bit(256) := ('x' || encode(v_u, 'hex'))::bit(256);
    v_chave bytea := '\x'::bytea;
BEGIN
    FOR i IN 2 .. p_iteracoes LOOP
        v_u := kervo_private.hmac(v_u, v_senha, 'sha256');
        v_soma := v_soma # ('x' || encode(v_u, 'hex'))::bit(256);
    END LOOP;
    FOR i IN 0 .. 31 LOOP
        v_chave := v_chave || set_byte('\x00'::bytea, 0, substring(v_soma FROM i * 8 + 1 FOR 8)::integer);
    END LOOP;
    RETURN kervo_private.digest(kervo_private.hmac('Client Key'::bytea, v_chave, 'sha256'), 'sha256');
END
$$;

CREATE FUNCTION kervo_private.admite_papel(p_papel text, p_senha text) RETURNS name
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_nome text := upper(btrim(coalesce(p_papel, '')));
    v_papel kervo_private.papel;
    v_certa boolean;
BEGIN
    v_papel := kervo_private.papel_nomeado(v_nome);
    IF p_senha IS NULL OR p_senha = '' THEN
        PERFORM kervo_private.recusa_senha(v_nome);
    ELSIF v_papel.chave_guardada IS NOT NULL THEN
        v_certa := kervo_private.chave_guardada_de(p_senha, v_papel.sal, v_papel.iteracoes)
                   = v_papel.chave_guardada;
    ELSE
        v_certa := kervo_private.crypt(p_senha, v_papel.senha_hash) = v_papel.senha_hash;
    END IF;
    IF v_certa IS NOT TRUE THEN
        PERFORM kervo_private.recusa_senha(v_nome);
    END IF;
    EXECUTE format('GRANT %I TO %I', v_papel.papel_pg, session_user);
    RETURN v_papel.papel_pg;
END
$$;

-- SET ROLE r IDENTIFIED BY pw, without the password: the challenge, then the proof.
CREATE FUNCTION kervo_private.desafio_papel(p_papel text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_nome text := upper(btrim(coalesce(p_papel, '')));
    v_papel kervo_private.papel;
    v_desafio text := encode(kervo_private.gen_random_bytes(24), 'hex');
BEGIN
    v_papel := kervo_private.papel_nomeado(v_nome);
    IF v_papel.chave_guardada IS NULL THEN -- a role made before the proofs: no key to prove
        PERFORM kervo_private.recusa_senha(v_nome);
    END IF;
    INSERT INTO kervo_private.desafio (pid, nome_papel, desafio)
    VALUES (pg_backend_pid(), v_nome, v_desafio)
    ON CONFLICT (pid) DO UPDATE SET nome_papel = EXCLUDED.nome_papel, desafio = EXCLUDED.desafio,
                                    criado = EXCLUDED.criado;
    RETURN encode(v_papel.sal, 'hex') || ':' || v_papel.iteracoes || ':' || v_desafio;
END
$$;

CREATE FUNCTION kervo_private.admite_papel_prova(p_papel text, p_prova text) RETURNS name
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_nome text := upper(btrim(coalesce(p_papel, '')));
    v_papel kervo_private.papel;
    v_desafio kervo_private.desafio;
    v_prova bytea;
    v_assinatura bytea;
    v_chave bytea;
BEGIN
    -- The challenge answers once, whatever the answer.
    DELETE FROM kervo_private.desafio WHERE pid = pg_backend_pid() RETURNING * INTO v_desafio;
    v_papel := kervo_private.papel_nomeado(v_nome);
    IF p_prova !~ '^[0-9a-fA-F]{64}$' OR v_desafio.pid IS NULL OR v_desafio.nome_papel <> v_nome
       OR v_desafio.criado < clock_timestamp() - interval '1 minute' THEN
        PERFORM kervo_private.recusa_senha(v_nome);
    END IF;
    v_prova := decode(p_prova, 'hex');
    v_assinatura := kervo_private.hmac(convert_to(v_nome || ':' || v_desafio.desafio, 'UTF8'),
                                       v_papel.chave_guardada, 'sha256');
    v_chave := v_prova;
    FOR i IN 0 .. 31 LOOP
        v_chave := set_byte(v_chave, i, get_byte(v_prova, i) # get_byte(v_assinatura, i));
    END LOOP;
    IF kervo_private.digest(v_chave, 'sha256') <> v_papel.chave_guardada THEN
        PERFORM kervo_private.recusa_senha(v_nome);
    END IF;
    EXECUTE format('GRANT %I TO %I', v_papel.papel_pg, session_user);
    RETURN v_papel.papel_pg;
END
$$;

CREATE FUNCTION ora.desafio_papel(p_papel text) RETURNS text
LANGUAGE sql SET search_path = pg_catalog AS $$
    SELECT kervo_private.desafio_papel(p_papel)
$$;

CREATE FUNCTION ora.set_role_prova(p_papel text, p_prova text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    v_papel_pg name;
BEGIN
    v_papel_pg := kervo_private.admite_papel_prova(p_papel, p_prova);
    PERFORM set_config('role', v_papel_pg, false);
    PERFORM kervo_private.retira_papel(v_papel_pg);
END
$$;

CREATE FUNCTION kervo_private.retira_papel(p_papel_pg name) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM kervo_private.papel WHERE papel_pg = p_papel_pg) THEN
        EXECUTE format('REVOKE %I FROM %I', p_papel_pg, session_user);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION ora.set_role(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    v_papel_pg name;
BEGIN
    v_papel_pg := kervo_private.admite_papel(p_papel, p_senha);
    PERFORM set_config('role', v_papel_pg, false);
    PERFORM kervo_private.retira_papel(v_papel_pg);
END
$$;

-- KERVO: log-on settings and the package of the current company and the user's rights.

-- Session settings are the server's business (dates travel as timestamps); nothing to set.
CREATE FUNCTION "KERVO"."SET_NLS_PARAMETERS"() RETURNS void
LANGUAGE sql AS $$ SELECT $$;

CREATE FUNCTION kervo_private.le_estado(p_nome text) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
    SELECT nullif(current_setting('kervo.' || p_nome, true), '')::numeric
$$;

-- The notice tells the engine which setting to set again if it must connect anew.
CREATE FUNCTION kervo_private.grava_estado(p_nome text, p_valor numeric) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    PERFORM set_config('kervo.' || p_nome, coalesce(p_valor::text, ''), false);
    RAISE NOTICE USING MESSAGE = 'ora-session-setting', DETAIL = 'kervo.' || p_nome;
END
$$;

CREATE FUNCTION "KERVO"."PKG_KERVO.SET_EMPRESA"(p_valor numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kervo_private.grava_estado('empresa', p_valor) $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.GET_EMPRESA"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT kervo_private.le_estado('empresa') $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.SET_NO_INSERT"(p_valor numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kervo_private.grava_estado('no_insert', p_valor) $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.GET_NO_INSERT"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT kervo_private.le_estado('no_insert') $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.SET_NO_UPDATE"(p_valor numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kervo_private.grava_estado('no_update', p_valor) $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.GET_NO_UPDATE"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT kervo_private.le_estado('no_update') $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.SET_NO_DELETE"(p_valor numeric) RETURNS void
LANGUAGE sql AS $$ SELECT kervo_private.grava_estado('no_delete', p_valor) $$;
CREATE FUNCTION "KERVO"."PKG_KERVO.GET_NO_DELETE"() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT kervo_private.le_estado('no_delete') $$;

-- 1 when the logged-on user may work with the company, else 0.
CREATE FUNCTION "KERVO"."PERMISSAO_EMPRESA"(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM "KERVO"."USUARIO_EMPRESA"
                              WHERE "NOME_USUARIO" = upper(session_user::text)
                                AND "CODIGO_EMPRESA" = p_empresa)
                THEN 1 ELSE 0 END::numeric
$$;

-- Brand and model, then the type: "VOLVO FH 540 - CAVALO MECÂNICO", of each piece of
-- equipment, kept made: the gatehouse list shows one on each of its rows, and reading one by
-- its key costs the server a fraction of the join that makes it. The join stays the truth:
-- every change of equipment, model, brand or type makes again the descriptions it touches,
-- in the transaction of the change.
CREATE TABLE kervo_private.descricao_equipamento (
    codigo_equipamento numeric NOT NULL PRIMARY KEY,
    descricao text
);

-- Makes again the descriptions of the equipment of these codes (of all, given null). One
-- change at a time: a second waits for the first to commit and then reads what it wrote, so
-- that no description is made from a model or a type another transaction was changing.
CREATE FUNCTION kervo_private.descreve_equipamentos(p_codigos numeric[]) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    LOCK TABLE kervo_private.descricao_equipamento IN SHARE ROW EXCLUSIVE MODE;
    DELETE FROM kervo_private.descricao_equipamento
     WHERE p_codigos IS NULL OR codigo_equipamento = ANY (p_codigos);
    INSERT INTO kervo_private.descricao_equipamento (codigo_equipamento, descricao)
    SELECT E."CODIGO_EQUIPAMENTO",
           nullif(concat_ws(' - ', nullif(btrim(concat_ws(' ', MA."DESCRICAO_MARCA", MO."DESCRICAO_MODELO")), ''),
                            nullif(btrim(T."DESCRICAO_TIPO"), '')), '')
      FROM "KERVO_FRO"."EQUIPAMENTO" E
      LEFT JOIN "KERVO_FRO"."MODELO" MO ON MO."CODIGO_MODELO" = E."CODIGO_MODELO"
      LEFT JOIN "KERVO_FRO"."MARCA" MA ON MA."CODIGO_MARCA" = MO."CODIGO_MARCA"
      LEFT JOIN "KERVO_FRO"."TIPO_EQUIPAMENTO" T
             ON T."CODIGO_TIPO_EQUIPAMENTO" = E."CODIGO_TIPO_EQUIPAMENTO"
     WHERE p_codigos IS NULL OR E."CODIGO_EQUIPAMENTO" = ANY (p_codigos);
END
$$;

CREATE FUNCTION kervo_private.equipamento_mudou() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kervo_private.descreve_equipamentos(CASE TG_OP
        WHEN 'INSERT' THEN ARRAY[NEW."CODIGO_EQUIPAMENTO"]
        WHEN 'UPDATE' THEN ARRAY[OLD."CODIGO_EQUIPAMENTO", NEW."CODIGO_EQUIPAMENTO"]
        ELSE ARRAY[OLD."CODIGO_EQUIPAMENTO"] END);
    RETURN NULL;
END
$$;

-- A model, a brand or a type changed, or the equipment emptied: every description again.
CREATE FUNCTION kervo_private.descricoes_mudaram() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    PERFORM kervo_private.descreve_equipamentos(NULL);
    RETURN NULL;
END
$$;

CREATE TRIGGER descreve_equipamento AFTER INSERT OR UPDATE OR DELETE ON "KERVO_FRO"."EQUIPAMENTO"
    FOR EACH ROW EXECUTE FUNCTION kervo_private.equipamento_mudou();
CREATE TRIGGER descreve_equipamentos AFTER TRUNCATE ON "KERVO_FRO"."EQUIPAMENTO"
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.descricoes_mudaram();
CREATE TRIGGER descreve_equipamentos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "KERVO_FRO"."MODELO"
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.descricoes_mudaram();
CREATE TRIGGER descreve_equipamentos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "KERVO_FRO"."MARCA"
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.descricoes_mudaram();
CREATE TRIGGER descreve_equipamentos AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "KERVO_FRO"."TIPO_EQUIPAMENTO"
    FOR EACH STATEMENT EXECUTE FUNCTION kervo_private.descricoes_mudaram();

-- The description read by its key. PL/pgSQL keeps the plan of its query for the session; the
-- caller's rights read it (only the enterprise role may call this), and no setting changes
-- per call; a null code is no call at all.
CREATE FUNCTION "KERVO_FRO"."DESCRICAO_EQUIPAMENTO"(p_codigo numeric) RETURNS text
LANGUAGE plpgsql STABLE STRICT PARALLEL SAFE AS $$
DECLARE
    v_descricao text;
BEGIN
    SELECT D.descricao INTO v_descricao
      FROM kervo_private.descricao_equipamento D
     WHERE D.codigo_equipamento OPERATOR(pg_catalog.=) p_codigo;
    RETURN v_descricao;
END
$$;

-- The readable Portuguese message of a database error: the text of the error as the
-- program received it (the server's message, with or without SQLSTATE and detail), or an
-- Oracle text. A unique key without detail is named by its index's columns.

CREATE FUNCTION "KERVO"."PKG_ERRO.MENSAGEM_ERRO"(p_erro text) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
    v_restricao text := substring(p_erro FROM 'constraint "([^"]+)"');
    v_estado text := substring(p_erro FROM '(?:^|[^0-9A-Z])([0-9][0-9A-Z]{4})(?:[^0-9A-Z]|$)');
    v_texto text;
BEGIN
    IF p_erro IS NULL THEN
        RETURN NULL;
    END IF;
    -- The pending-plate index, named in a unique violation or in an Oracle text.
    IF position('UK_CONTROLE_VEICULO_PENDENTE' IN upper(p_erro)) > 0 THEN
        RETURN 'Já existe um veículo cadastrado com esta mesma placa, que ainda não possui '
               'Data de Saída! Por favor, verifique!';
    END IF;
    IF v_estado = '23505' OR p_erro ILIKE '%duplicate key value violates unique constraint%' THEN
        v_texto := substring(p_erro FROM 'Key \(([^)]*)\)=');
        IF v_texto IS NULL AND v_restricao IS NOT NULL THEN
            SELECT string_agg(a.attname, ', ' ORDER BY k.ordem) INTO v_texto
              FROM pg_index i
              JOIN pg_class c ON c.oid = i.indexrelid
              JOIN pg_namespace n ON n.oid = c.relnamespace
             CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(coluna, ordem)
              JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.coluna
             WHERE c.relname = v_restricao AND n.nspname LIKE 'KERVO%';
        END IF;
        IF v_texto IS NOT NULL THEN
            RETURN format('Registro duplicado: já existe um registro com o mesmo valor em %s.',
                          replace(v_texto, '"', ''));
        END IF;
        RETURN 'Registro duplicado: já existe um registro com esta mesma chave.';
    END IF;
    IF p_erro ILIKE '%unique constraint%' THEN
        RETURN 'Registro duplicado: já existe um registro com esta mesma chave.';
    END IF;
    IF v_estado = '23503' OR p_erro ILIKE '%violates foreign key constraint%'
       OR p_erro ILIKE '%ORA-02291%' OR p_erro ILIKE '%ORA-02292%' THEN
        RETURN 'Não é possível gravar: o registro faz referência a um cadastro que não existe, '
               'ou existem registros que dependem dele.';
    END IF;
    IF v_estado = '23502' OR p_erro ILIKE '%violates not-null constraint%' THEN
        v_texto := substring(p_erro FROM 'null value in column "([^"]+)"');
        IF v_texto IS NOT NULL THEN
            RETURN format('É obrigatório informar o campo %s.', v_texto);
        END IF;
        RETURN 'É obrigatório informar todos os campos obrigatórios.';
    END IF;
    IF p_erro ILIKE '%ORA-01400%' THEN
        RETURN 'É obrigatório informar todos os campos obrigatórios.';
    END IF;
    IF (v_estado = '23514' OR p_erro ILIKE '%violates check constraint%') AND v_restricao IS NOT NULL THEN
        IF upper(v_restricao) LIKE 'TAMANHO\_%' THEN
            RETURN format('O valor informado é grande demais para o campo %s.', substr(v_restricao, 9));
        END IF;
        RETURN format('O valor informado não é permitido (%s).', v_restricao);
    END IF;
    IF v_estado = '22001' OR p_erro ILIKE '%value too long for type%' OR p_erro ILIKE '%ORA-12899%' THEN
        RETURN 'O valor informado é grande demais para o campo.';
    END IF;
    IF v_estado IN ('55P03', '40P01', '40001') OR p_erro ILIKE '%ORA-00054%'
       OR p_erro ILIKE '%could not obtain lock%' OR p_erro ILIKE '%deadlock detected%'
       OR p_erro ILIKE '%lock timeout%' OR p_erro ILIKE '%could not serialize access%' THEN
        RETURN 'O banco de dados está ocupado por outro usuário.' || chr(10) ||
               'Aguarde alguns instantes e tente novamente.';
    END IF;
    IF v_estado IN ('28P01', '28000') OR p_erro ILIKE '%password authentication failed%'
       OR (p_erro LIKE '%FATAL:%role "%" does not exist%') OR p_erro ILIKE '%ORA-01017%' THEN
        RETURN 'Usuário ou senha inválidos.';
    END IF;
    IF v_estado LIKE '08%' OR v_estado IN ('57P01', '57P02', '57P03')
       OR p_erro ILIKE '%server closed the connection%' OR p_erro ILIKE '%connection to server%'
       OR p_erro ILIKE '%no connection to the server%'
       OR p_erro ILIKE '%terminating connection%'
       OR p_erro ILIKE '%ORA-03113%' OR p_erro ILIKE '%ORA-03114%' OR p_erro ILIKE '%ORA-03135%' THEN
        RETURN 'A conexão com o banco de dados foi perdida.' || chr(10) ||
               'Feche o sistema e entre novamente.';
    END IF;
    RETURN p_erro;
END
$$;

-- KERVO_FIS: the online accounting. A rejected posting raises an error marked CTB_ONLINE;
-- its inconsistency waits in the session until GRAVA_INCONSISTENCIA records it. The error
-- undoes the setting with its statement, so the error's detail asks the engine to set it
-- again once the transaction has ended (ora-keep-setting, see the engine's dialect notes).

CREATE FUNCTION "KERVO_FIS"."PKG_CONTABIL.CONTABILIZA"(
    p_empresa numeric, p_data timestamp, p_chave numeric, p_especie text, p_documento text,
    p_descricao text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    v_pendentes text;
BEGIN
    v_pendentes := (coalesce(nullif(current_setting('kervo.inconsistencias', true), ''), '[]')::jsonb
         || jsonb_build_array(jsonb_build_object('empresa', p_empresa, 'data', p_data,
                'chave', p_chave, 'especie', p_especie, 'documento', p_documento,
                'descricao', p_descricao)))::text;
    PERFORM set_config('kervo.inconsistencias', v_pendentes, false);
    RAISE EXCEPTION USING ERRCODE = 'P0001',
        MESSAGE = 'ORA-20900: CTB_ONLINE - Contabilização on-line com inconsistências: '
                  || coalesce(p_descricao, ''),
        DETAIL = 'ora-keep-setting:kervo.inconsistencias=' || v_pendentes;
END
$$;

CREATE FUNCTION "KERVO_FIS"."PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
    INSERT INTO "KERVO_FIS"."INCONSISTENCIA_CONTABILIZACAO"
           ("CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO")
    SELECT (i->>'empresa')::numeric, (i->>'data')::timestamp, (i->>'chave')::numeric,
           i->>'especie', i->>'documento', i->>'descricao'
      FROM jsonb_array_elements(coalesce(nullif(current_setting('kervo.inconsistencias', true), ''),
                                         '[]')::jsonb) AS i;
    PERFORM set_config('kervo.inconsistencias', '', false);
END
$$;

CREATE FUNCTION "KERVO_FIS"."PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('kervo.inconsistencias', '', false); SELECT $$;

-- The program's own statements reach the objects by their full names only.
REVOKE ALL ON SCHEMA public FROM PUBLIC;
