-- The Oracle runtime on PostgreSQL: what the translated statements call, in schema ora.
-- Plain SQL and PL/pgSQL, no extension and no superuser: the owner of the enterprise
-- database runs it once (again after an upgrade; every object is replaced in place).
-- The answers are Oracle's, the same the engine's SQLite runtime gives. Errors carry
-- Oracle's message (ORA-01722: invalid number …).

CREATE SCHEMA IF NOT EXISTS ora;
GRANT USAGE ON SCHEMA ora TO PUBLIC;

CREATE OR REPLACE FUNCTION ora.runtime_version() RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT 5 $$;

-- Called by the engine once it has connected again after losing a session and has set the
-- session's settings again (those a routine named in the notice "ora-session-setting");
-- a database whose sessions keep more than settings replaces it to take that up too.
CREATE OR REPLACE FUNCTION ora.session_resumed() RETURNS void
LANGUAGE sql AS $$ SELECT $$;

CREATE OR REPLACE VIEW ora.dual AS SELECT 'X'::varchar(1) AS "DUMMY";
GRANT SELECT ON ora.dual TO PUBLIC;

-- The local clock to the second; the enterprise database replaces it with one that adds
-- its settable offset.
CREATE OR REPLACE FUNCTION ora.sysdate() RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT date_trunc('second', localtimestamp) $$;

-- Oracle's USER is the logged-on user, whatever role is set.
CREATE OR REPLACE FUNCTION ora."user"() RETURNS text
LANGUAGE sql STABLE AS $$ SELECT upper(session_user::text) $$;

-- ---- numbers ------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION ora.invalid_number() RETURNS numeric
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
END $$;

-- The same error for the value met. Given the value, it is not run before a row brings one;
-- IMMUTABLE, a function that calls it can be inlined (a volatile call keeps it a call per row).
CREATE OR REPLACE FUNCTION ora.invalid_number(n numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
END $$;

-- A position, length or count as Oracle truncates it; beyond what any text holds the
-- value saturates, so 1e18 means "past the end".
CREATE OR REPLACE FUNCTION ora.int_of(n numeric) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN n = 'NaN' THEN ora.invalid_number(n)::bigint
              ELSE greatest(least(pg_catalog.trunc(n), 4503599627370496), -4503599627370496)::bigint END
$$;

-- Rounded to the 15 significant digits the SQLite runtime keeps of a double.
-- This and the other functions every statement showing a number or a date inlines are
-- written with RETURN: the server keeps their body parsed, and inlining it costs the
-- planner no parse of its text each time.
CREATE OR REPLACE FUNCTION ora.significant(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN n IS NULL OR n = 0 OR n = 'NaN' OR n IN ('Infinity', '-Infinity') THEN n
              ELSE pg_catalog.round(n, greatest(least(14 - floor(log(abs(n)))::int, 1000), -1000)) END;

-- TO_CHAR(n) without a mask: 0.5 gives ".5", -0.5 "-.5", 2.0 "2".
-- STABLE, as the server's to_char it calls: an IMMUTABLE body with a STABLE call in it is
-- never inlined, and a call per row costs some fifteen times the inlined expression.
CREATE OR REPLACE FUNCTION ora.num_text(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE
    WHEN n IS NULL THEN NULL
    WHEN n = 'NaN' THEN 'Nan'
    WHEN n = 'Infinity' THEN 'Inf'
    WHEN n = '-Infinity' THEN '-Inf'
    WHEN abs(n) >= 1e40 OR (n <> 0 AND abs(n) < 1e-38)
      THEN replace(replace(rtrim(rtrim(split_part(pg_catalog.to_char(ora.significant(n), '9.99999999999999EEEE'), 'e', 1), '0'), '.')
                   || 'E' || split_part(pg_catalog.to_char(ora.significant(n), '9.99999999999999EEEE'), 'e', 2), ' ', ''), 'E+0', 'E+')
    -- A whole number within 64 bits is exact, as SQLite keeps an integer.
    WHEN n = pg_catalog.trunc(n) AND abs(n) < 9223372036854775808 THEN pg_catalog.trunc(n)::text
    ELSE regexp_replace(trim_scale(ora.significant(n))::text, '^(-?)0\.', '\1.')
  END;

-- TO_NUMBER(text [, mask]); group separators are dropped when the mask has any.
CREATE OR REPLACE FUNCTION ora.to_number(t text, mask text DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  s text := btrim(t, E' \t\n\r');
BEGIN
  IF t IS NULL THEN
    RETURN NULL;
  END IF;
  IF mask IS NOT NULL AND (strpos(upper(mask), 'G') > 0 OR strpos(mask, ',') > 0) THEN
    s := replace(s, ',', '');
  END IF;
  IF s !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
    RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
  END IF;
  RETURN s::numeric;
END $$;

CREATE OR REPLACE FUNCTION ora.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;
CREATE OR REPLACE FUNCTION ora.to_number(n numeric, mask text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n $$;

-- A number mask holds 9 or 0 outside quoted text.
CREATE OR REPLACE FUNCTION ora.is_number_mask(mask text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN regexp_replace(mask, '"[^"]*"', '', 'g') ~ '[09]';

-- TO_CHAR(n, mask): elements 9 0 , . G D FM S MI; a number too wide gives #s, one more
-- than the mask's width.
CREATE OR REPLACE FUNCTION ora.format_number(n numeric, mask text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  m text := upper(mask);
  width int := length(mask);
  r text;
BEGIN
  IF n IS NULL OR mask IS NULL THEN
    RETURN NULL;
  END IF;
  IF m LIKE 'FM%' THEN
    width := width - 2;
  END IF;
  IF m LIKE '%MI' THEN
    width := width - 1;
  END IF;
  IF regexp_replace(m, '^FM', '') ~ '[^90,.GDSMI]' THEN
    RAISE EXCEPTION 'ORA-01481: invalid number format model' USING ERRCODE = '22023';
  END IF;
  IF n IN ('NaN', 'Infinity', '-Infinity') THEN
    RETURN repeat('#', width + 1);
  END IF;
  r := pg_catalog.to_char(ora.significant(n), mask);
  IF strpos(r, '#') > 0 THEN
    RETURN repeat('#', width + 1);
  END IF;
  -- Nothing before the point shows a zero only where the mask has a 0 there.
  IF m LIKE 'FM%' AND r ~ '^-?0\.' AND split_part(replace(m, 'D', '.'), '.', 1) !~ '0' THEN
    r := regexp_replace(r, '^(-?)0\.', '\1.');
  END IF;
  RETURN nullif(r, '');
END $$;

CREATE OR REPLACE FUNCTION ora.round(n numeric, places numeric DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN n IN ('NaN', 'Infinity', '-Infinity') THEN n
              ELSE pg_catalog.round(ora.significant(n), greatest(least(ora.int_of(places), 400), -400)::int) END
$$;

CREATE OR REPLACE FUNCTION ora.trunc(n numeric, places numeric DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN n IN ('NaN', 'Infinity', '-Infinity') THEN n
              ELSE pg_catalog.trunc(ora.significant(n), greatest(least(ora.int_of(places), 400), -400)::int) END
$$;

-- The divisor of a division (the translator writes a / ora.divisor(b)): Oracle refuses zero
-- with its own error. Not inlined, so the error is raised only for a row that divides by zero.
CREATE OR REPLACE FUNCTION ora.divisor(n numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
  IF n = 0 THEN
    RAISE EXCEPTION 'ORA-01476: divisor is equal to zero' USING ERRCODE = '22012';
  END IF;
  RETURN n;
END $$;

-- MOD(m, n) has the sign of m, and is m where n is zero (the server's mod raises).
CREATE OR REPLACE FUNCTION ora.mod(m numeric, n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN n = 0 THEN m ELSE pg_catalog.mod(m, n) END
$$;

-- ---- dates --------------------------------------------------------------------------

-- Oracle's date arithmetic on timestamp(0): date ± days, date - date in days. Found
-- through the session's search_path (ora before pg_catalog), so a - b of two dates is
-- a number here, as in Oracle; code of this script that means PostgreSQL's interval
-- writes OPERATOR(pg_catalog.-).
-- Oracle's dates run from 4712 BC to 9999.
CREATE OR REPLACE FUNCTION ora.check_date(d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF d IS NOT NULL AND (d < '4712-01-01 00:00:00 BC'::timestamp OR d >= '10000-01-01'::timestamp) THEN
    RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'
      USING ERRCODE = '22008';
  END IF;
  RETURN d;
END $$;

-- The same error for the date met, as ora.invalid_number(n) is given its value.
CREATE OR REPLACE FUNCTION ora.date_out_of_range(d timestamp) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'
    USING ERRCODE = '22008';
END $$;

CREATE OR REPLACE FUNCTION ora.no_date() RETURNS timestamp
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'
    USING ERRCODE = '22008';
END $$;

-- A day count far past Oracle's dates names no date at all.
CREATE OR REPLACE FUNCTION ora.date_plus(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN abs(n) > 10000000 OR n = 'NaN' THEN ora.no_date()
              ELSE ora.check_date(d + make_interval(secs => pg_catalog.round(n * 86400)::double precision)) END
$$;
CREATE OR REPLACE FUNCTION ora.days_plus(n numeric, d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.date_plus(d, n) $$;
CREATE OR REPLACE FUNCTION ora.date_minus(d timestamp, n numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.date_plus(d, -n) $$;
CREATE OR REPLACE FUNCTION ora.date_diff(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT trim_scale(pg_catalog.round(extract(epoch FROM a OPERATOR(pg_catalog.-) b) / 86400, 20))
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'ora' AND o.oprname = '+'
                   AND o.oprleft = 'timestamp'::regtype AND o.oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR ora.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = ora.date_plus);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'ora' AND o.oprname = '+'
                   AND o.oprleft = 'numeric'::regtype AND o.oprright = 'timestamp'::regtype) THEN
    CREATE OPERATOR ora.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = ora.days_plus);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'ora' AND o.oprname = '-'
                   AND o.oprleft = 'timestamp'::regtype AND o.oprright = 'numeric'::regtype) THEN
    CREATE OPERATOR ora.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = ora.date_minus);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_operator o JOIN pg_namespace s ON s.oid = o.oprnamespace
                 WHERE s.nspname = 'ora' AND o.oprname = '-'
                   AND o.oprleft = 'timestamp'::regtype AND o.oprright = 'timestamp'::regtype) THEN
    CREATE OPERATOR ora.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = ora.date_diff);
  END IF;
END $$;

-- An Oracle date mask as PostgreSQL's to_char reads it. Oracle's FM switches fill mode
-- on and off for the rest of the mask; PostgreSQL's applies to one element, so it is
-- repeated before each element while on.
CREATE OR REPLACE FUNCTION ora.date_mask(mask text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  names constant text[] := ARRAY['SYYYY', 'SSSSS', 'MONTH', 'A.M.', 'P.M.', 'YYYY', 'RRRR', 'HH24',
    'HH12', 'YYY', 'MON', 'DDD', 'DAY', 'YY', 'RR', 'MM', 'DD', 'DY', 'HH', 'MI', 'SS', 'AM', 'PM',
    'FM', 'FX', 'WW', 'CC', 'Y', 'D', 'Q', 'J', 'W'];
  i int := 1;
  m int := length(mask);
  c text;
  k int;
  el text;
  written text;
  fill boolean := false;
  out text := '';
BEGIN
  -- Days, months, years, hours, minutes and seconds in digits among other signs, the usual
  -- masks, are PostgreSQL's as written: read at once, not element by element.
  IF mask ~* '^([^[:alpha:]"\\]|DD|MM|YYYY|HH24|MI|SS)*$' THEN
    RETURN upper(mask);
  END IF;
  WHILE i <= m LOOP
    c := pg_catalog.substr(mask, i, 1);
    IF c = '"' THEN
      k := strpos(pg_catalog.substr(mask, i + 1), '"');
      IF k = 0 THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
      END IF;
      out := out || '"' || replace(pg_catalog.substr(mask, i + 1, k - 1), '\', '\\') || '"';
      i := i + k + 1;
      CONTINUE;
    END IF;
    IF c !~ '[[:alpha:]]' THEN
      out := out || CASE WHEN c = '\' THEN '"\\"' ELSE c END;
      i := i + 1;
      CONTINUE;
    END IF;
    el := NULL;
    FOREACH el IN ARRAY names LOOP
      EXIT WHEN upper(pg_catalog.substr(mask, i, length(el))) = el;
    END LOOP;
    IF upper(pg_catalog.substr(mask, i, length(el))) <> el THEN
      RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
    END IF;
    written := pg_catalog.substr(mask, i, length(el));
    i := i + length(el);
    IF el = 'FM' THEN
      fill := NOT fill;
      CONTINUE;
    ELSIF el = 'FX' THEN
      CONTINUE;
    END IF;
    -- Names keep the letter case written (MONTH, Month, month); numbers are upper case.
    written := CASE
      WHEN el IN ('MONTH', 'MON', 'DAY', 'DY') THEN
        CASE WHEN written ~ '^[[:upper:]][[:upper:]]' THEN el
             WHEN written ~ '^[[:upper:]]' THEN initcap(el)
             ELSE lower(el) END
      WHEN el IN ('AM', 'PM') THEN CASE WHEN written ~ '^[[:upper:]]' THEN 'AM' ELSE 'am' END
      WHEN el IN ('A.M.', 'P.M.') THEN CASE WHEN written ~ '^[[:upper:]]' THEN 'A.M.' ELSE 'a.m.' END
      WHEN el IN ('SYYYY', 'RRRR') THEN 'YYYY'
      WHEN el = 'RR' THEN 'YY'
      WHEN el = 'HH' THEN 'HH12'
      -- Seconds of the day, five digits: written by ora.format_date after PostgreSQL's to_char.
      WHEN el = 'SSSSS' THEN '"' || chr(1) || CASE WHEN fill THEN 'F' ELSE 'S' END || '"'
      ELSE el END;
    IF fill AND el NOT IN ('AM', 'PM', 'A.M.', 'P.M.', 'D', 'Q', 'W', 'SSSSS') THEN
      written := 'FM' || written;
    END IF;
    out := out || written;
  END LOOP;
  RETURN out;
END $$;

-- Inlined where the statement calls it, with a mask written in it: the mask is read once
-- when the statement is planned, and a row costs the server's to_char and the range check.
CREATE OR REPLACE FUNCTION ora.format_date(d timestamp, mask text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE
    WHEN d < '4712-01-01 00:00:00 BC'::timestamp OR d >= '10000-01-01'::timestamp
      THEN ora.date_out_of_range(d)::text
    WHEN strpos(ora.date_mask(mask), chr(1)) = 0 THEN nullif(pg_catalog.to_char(d, ora.date_mask(mask)), '')
    ELSE nullif(replace(replace(pg_catalog.to_char(d, ora.date_mask(mask)),
                                chr(1) || 'S', pg_catalog.to_char(extract(epoch FROM d::time)::int, 'FM00000')),
                        chr(1) || 'F', extract(epoch FROM d::time)::int::text), '')
  END;

-- TO_DATE: separators in the text need not match those of the mask, and fields the mask
-- leaves out take Oracle's defaults (day 1 of the current month and year, midnight).
CREATE OR REPLACE FUNCTION ora.to_date(t text, mask text) RETURNS timestamp
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  names constant text[] := ARRAY['SYYYY', 'SSSSS', 'MONTH', 'A.M.', 'P.M.', 'YYYY', 'RRRR', 'HH24',
    'HH12', 'YYY', 'MON', 'DDD', 'DAY', 'YY', 'RR', 'MM', 'DD', 'DY', 'HH', 'MI', 'SS', 'AM', 'PM',
    'FM', 'FX', 'WW', 'CC', 'Y', 'D', 'Q', 'J', 'W'];
  months constant text[] := ARRAY['JANUARY', 'FEBRUARY', 'MARCH', 'APRIL', 'MAY', 'JUNE', 'JULY',
    'AUGUST', 'SEPTEMBER', 'OCTOBER', 'NOVEMBER', 'DECEMBER'];
  days constant text[] := ARRAY['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY',
    'SATURDAY'];
  today constant date := localtimestamp::date;
  current_year constant int := extract(year FROM today)::int;
  century constant int := current_year / 100 * 100;
  pos int := 1;
  n int := length(t);
  i int := 1;
  m int := length(mask);
  c text;
  k int;
  el text;
  lit text;
  digits text;
  word text;
  found boolean;
  y int := current_year;
  mo int := extract(month FROM today)::int;
  dd int := 1;
  doy int := 0;
  h int := 0;
  mi int := 0;
  s int := 0;
  sod int := -1;
  h12 boolean := false;
  pm boolean := false;
  jul bigint := 0;
  result date;
  secs int;
BEGIN
  IF t IS NULL OR mask IS NULL THEN
    RETURN NULL;
  END IF;
  WHILE i <= m LOOP
    c := pg_catalog.substr(mask, i, 1);
    el := NULL;
    IF c = '"' THEN
      k := strpos(pg_catalog.substr(mask, i + 1), '"');
      IF k = 0 THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
      END IF;
      lit := pg_catalog.substr(mask, i + 1, k - 1);
      i := i + k + 1;
    ELSIF c !~ '[[:alpha:]]' THEN
      lit := c;
      i := i + 1;
    ELSE
      found := false;
      FOREACH el IN ARRAY names LOOP
        IF upper(pg_catalog.substr(mask, i, length(el))) = el THEN
          found := true;
          EXIT;
        END IF;
      END LOOP;
      IF NOT found THEN
        RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
      END IF;
      i := i + length(el);
    END IF;
    IF el IS NULL THEN
      -- Oracle does not insist on the mask's punctuation: any run of separators will do.
      IF pg_catalog.substr(t, pos, length(lit)) = lit THEN
        pos := pos + length(lit);
      ELSE
        WHILE pos <= n AND pg_catalog.substr(t, pos, 1) !~ '[[:alnum:]]' LOOP
          pos := pos + 1;
        END LOOP;
      END IF;
      CONTINUE;
    END IF;
    IF el IN ('FM', 'FX') THEN
      CONTINUE;
    END IF;
    WHILE pos <= n AND pg_catalog.substr(t, pos, 1) ~ '\s' LOOP
      pos := pos + 1;
    END LOOP;
    EXIT WHEN pos > n; -- the text ended: the remaining fields keep their defaults
    IF el IN ('MONTH', 'MON') THEN
      found := false;
      FOR k IN 1..12 LOOP
        IF upper(pg_catalog.substr(t, pos, length(months[k]))) = months[k] THEN
          mo := k;
          pos := pos + length(months[k]);
          found := true;
          EXIT;
        ELSIF upper(pg_catalog.substr(t, pos, 3)) = left(months[k], 3) THEN
          mo := k;
          pos := pos + 3;
          found := true;
          EXIT;
        END IF;
      END LOOP;
      IF NOT found THEN
        RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008';
      END IF;
      CONTINUE;
    ELSIF el IN ('DAY', 'DY') THEN
      found := false;
      FOR k IN 1..7 LOOP
        word := CASE WHEN el = 'DY' THEN left(days[k], 3) ELSE days[k] END;
        IF upper(pg_catalog.substr(t, pos, length(word))) = word THEN
          pos := pos + length(word);
          found := true;
          EXIT;
        END IF;
      END LOOP;
      IF NOT found THEN
        RAISE EXCEPTION 'ORA-01846: not a valid day of the week' USING ERRCODE = '22008';
      END IF;
      CONTINUE;
    ELSIF el IN ('AM', 'PM', 'A.M.', 'P.M.') THEN
      word := upper(pg_catalog.substr(t, pos, length(el)));
      IF left(word, 1) NOT IN ('A', 'P') THEN
        RAISE EXCEPTION 'ORA-01855: AM/A.M. or PM/P.M. required' USING ERRCODE = '22008';
      END IF;
      pm := left(word, 1) = 'P';
      h12 := true;
      pos := pos + length(el);
      CONTINUE;
    END IF;
    digits := substring(pg_catalog.substr(t, pos) FROM '^[0-9]{1,' || CASE
      WHEN el IN ('SYYYY', 'YYYY', 'RRRR') THEN 4 WHEN el = 'SSSSS' THEN 5 WHEN el = 'J' THEN 7
      WHEN el IN ('YYY', 'DDD') THEN 3 WHEN el = 'Y' THEN 1 ELSE 2 END || '}');
    IF digits IS NULL THEN
      RAISE EXCEPTION 'ORA-01858: a non-numeric character was found where a numeric was expected'
        USING ERRCODE = '22007';
    END IF;
    pos := pos + length(digits);
    k := digits::int;
    CASE el
      WHEN 'SYYYY', 'YYYY' THEN y := k;
      WHEN 'RRRR', 'RR' THEN
        IF el = 'RRRR' AND length(digits) > 2 THEN
          y := k;
        ELSIF current_year % 100 < 50 THEN
          y := CASE WHEN k < 50 THEN century + k ELSE century - 100 + k END;
        ELSE
          y := CASE WHEN k < 50 THEN century + 100 + k ELSE century + k END;
        END IF;
      WHEN 'YYY' THEN y := current_year / 1000 * 1000 + k;
      WHEN 'YY' THEN y := century + k;
      WHEN 'Y' THEN y := current_year / 10 * 10 + k;
      WHEN 'MM' THEN mo := k;
      WHEN 'DDD' THEN doy := k;
      WHEN 'DD' THEN dd := k;
      WHEN 'HH24' THEN h := k;
      WHEN 'HH', 'HH12' THEN h := k; h12 := true;
      WHEN 'MI' THEN mi := k;
      WHEN 'SS' THEN s := k;
      WHEN 'SSSSS' THEN sod := k;
      WHEN 'J' THEN jul := digits::bigint;
      ELSE NULL; -- D, Q, WW, W, CC are read and left out
    END CASE;
  END LOOP;
  WHILE pos <= n AND pg_catalog.substr(t, pos, 1) ~ '\s' LOOP
    pos := pos + 1;
  END LOOP;
  IF pos <= n THEN
    RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string'
      USING ERRCODE = '22007';
  END IF;
  IF jul <> 0 THEN
    result := date '4714-11-24 BC' + jul::int;
  ELSIF doy <> 0 THEN
    result := make_date(y, 1, 1) + (doy - 1);
    IF extract(year FROM result)::int <> y THEN
      RAISE EXCEPTION 'ORA-01848: day of year must be between 1 and 365 (366 for leap year)'
        USING ERRCODE = '22008';
    END IF;
  ELSE
    IF y = 0 THEN
      RAISE EXCEPTION 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0'
        USING ERRCODE = '22008';
    END IF;
    IF mo < 1 OR mo > 12 THEN
      RAISE EXCEPTION 'ORA-01843: not a valid month' USING ERRCODE = '22008';
    END IF;
    IF dd < 1 OR dd > extract(day FROM make_date(y, mo, 1) + interval '1 month' - interval '1 day') THEN
      RAISE EXCEPTION 'ORA-01847: day of month must be between 1 and last day of month'
        USING ERRCODE = '22008';
    END IF;
    result := make_date(y, mo, dd);
  END IF;
  IF h12 THEN
    IF h < 1 OR h > 12 THEN
      RAISE EXCEPTION 'ORA-01849: hour must be between 1 and 12' USING ERRCODE = '22008';
    END IF;
    h := h % 12 + CASE WHEN pm THEN 12 ELSE 0 END;
  END IF;
  IF h > 23 THEN
    RAISE EXCEPTION 'ORA-01850: hour must be between 0 and 23' USING ERRCODE = '22008';
  END IF;
  IF mi > 59 THEN
    RAISE EXCEPTION 'ORA-01851: minutes must be between 0 and 59' USING ERRCODE = '22008';
  END IF;
  IF s > 59 THEN
    RAISE EXCEPTION 'ORA-01852: seconds must be between 0 and 59' USING ERRCODE = '22008';
  END IF;
  secs := CASE WHEN sod >= 0 THEN sod ELSE h * 3600 + mi * 60 + s END;
  RETURN result + make_interval(secs => secs);
END $$;

CREATE OR REPLACE FUNCTION ora.to_date(t text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_date(t, 'DD/MM/YYYY HH24:MI:SS') $$;
CREATE OR REPLACE FUNCTION ora.to_date(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION ora.to_date(d timestamp, mask text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION ora.to_date(t text, mask text, nls text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_date(t, mask) $$;

CREATE OR REPLACE FUNCTION ora.bad_date_format() RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01821: date format not recognized' USING ERRCODE = '22007';
END $$;

-- The unit of TRUNC and ROUND of a date: D(ay), M(onth), Y(ear), Q(uarter), H(our),
-- N (minute), W(eek, from Sunday), C(entury).
CREATE OR REPLACE FUNCTION ora.date_unit(fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  f text := upper(btrim(fmt));
BEGIN
  RETURN CASE
    WHEN f IN ('DD', 'DDD', 'J') THEN 'D'
    WHEN f IN ('MM', 'MON', 'MONTH', 'RM') THEN 'M'
    WHEN f IN ('YYYY', 'SYYYY', 'YEAR', 'SYEAR', 'YYY', 'YY', 'Y', 'RRRR', 'RR') THEN 'Y'
    WHEN f = 'Q' THEN 'Q'
    WHEN f IN ('HH', 'HH12', 'HH24') THEN 'H'
    WHEN f = 'MI' THEN 'N'
    WHEN f IN ('DAY', 'DY', 'D') THEN 'W'
    WHEN f IN ('CC', 'SCC') THEN 'C'
    ELSE ora.bad_date_format() END;
END $$;

CREATE OR REPLACE FUNCTION ora.trunc(d timestamp, fmt text DEFAULT 'DD') RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE ora.date_unit(fmt)
    WHEN 'D' THEN date_trunc('day', d)
    WHEN 'M' THEN date_trunc('month', d)
    WHEN 'Y' THEN date_trunc('year', d)
    WHEN 'Q' THEN date_trunc('quarter', d)
    WHEN 'H' THEN date_trunc('hour', d)
    WHEN 'N' THEN date_trunc('minute', d)
    WHEN 'W' THEN date_trunc('day', d) - make_interval(days => extract(dow FROM d)::int)
    WHEN 'C' THEN make_timestamp((extract(year FROM d)::int - 1) / 100 * 100 + 1, 1, 1, 0, 0, 0)
  END
$$;

CREATE OR REPLACE FUNCTION ora.round(d timestamp, fmt text DEFAULT 'DD') RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE ora.date_unit(fmt)
    WHEN 'H' THEN ora.trunc(d, fmt) + CASE WHEN extract(minute FROM d) >= 30 THEN interval '1 hour' ELSE interval '0' END
    WHEN 'N' THEN ora.trunc(d, fmt) + CASE WHEN extract(second FROM d) >= 30 THEN interval '1 minute' ELSE interval '0' END
    WHEN 'D' THEN date_trunc('day', d + interval '12 hours')
    WHEN 'M' THEN ora.trunc(d, 'MM') + CASE WHEN extract(day FROM d) >= 16 THEN interval '1 month' ELSE interval '0' END
    WHEN 'Y' THEN ora.trunc(d, 'YYYY') + CASE WHEN extract(month FROM d) >= 7 THEN interval '1 year' ELSE interval '0' END
    WHEN 'Q' THEN ora.trunc(d, 'Q') + CASE
      WHEN extract(month FROM d) - extract(month FROM ora.trunc(d, 'Q')) >= 2
        OR (extract(month FROM d) - extract(month FROM ora.trunc(d, 'Q')) = 1 AND extract(day FROM d) >= 16)
      THEN interval '3 months' ELSE interval '0' END
    WHEN 'W' THEN ora.trunc(d, 'D') + CASE WHEN d OPERATOR(pg_catalog.-) ora.trunc(d, 'D') >= interval '3 days 12 hours'
      THEN interval '7 days' ELSE interval '0' END
    WHEN 'C' THEN ora.trunc(d, 'CC') + CASE WHEN extract(year FROM d) - extract(year FROM ora.trunc(d, 'CC')) >= 50
      THEN interval '100 years' ELSE interval '0' END
  END
$$;

-- A text given where a date or a number is meant (a parameter typed as text, a literal):
-- a date read with the session's format, or a number when the places are a number.
CREATE OR REPLACE FUNCTION ora.trunc(t text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.trunc(ora.to_date(t)) $$;
CREATE OR REPLACE FUNCTION ora.trunc(t text, fmt text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.trunc(ora.to_date(t), fmt) $$;
-- A number with a date format is a day count, as dates are on SQLite.
CREATE OR REPLACE FUNCTION ora.trunc(n numeric, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.trunc(ora.date_plus('1899-12-30', n), fmt) $$;
CREATE OR REPLACE FUNCTION ora.round(n numeric, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.round(ora.date_plus('1899-12-30', n), fmt) $$;
CREATE OR REPLACE FUNCTION ora.round(t text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.round(ora.to_date(t)) $$;
CREATE OR REPLACE FUNCTION ora.round(t text, fmt text) RETURNS timestamp
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.round(ora.to_date(t), fmt) $$;

-- ---- TO_CHAR ------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION ora.to_char(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN ora.num_text(n);
CREATE OR REPLACE FUNCTION ora.to_char(n bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION ora.to_char(n integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT n::text $$;
CREATE OR REPLACE FUNCTION ora.to_char(n double precision) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.num_text(n::numeric) $$;
CREATE OR REPLACE FUNCTION ora.to_char(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.format_date(d, 'DD/MM/YYYY') $$;
CREATE OR REPLACE FUNCTION ora.to_char(t text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN t;
CREATE OR REPLACE FUNCTION ora.to_char(b bytea) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT upper(encode(b, 'hex')) $$;

CREATE OR REPLACE FUNCTION ora.to_char(d timestamp, mask text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN CASE WHEN ora.is_number_mask(mask) THEN ora.format_number(ora.date_diff(d, '1899-12-30'), mask)
              ELSE ora.format_date(d, mask) END;
CREATE OR REPLACE FUNCTION ora.to_char(n numeric, mask text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN ora.is_number_mask(mask) THEN ora.format_number(n, mask)
              ELSE ora.format_date(ora.date_plus('1899-12-30', n), mask) END
$$;
CREATE OR REPLACE FUNCTION ora.to_char(t text, mask text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN ora.is_number_mask(mask) THEN ora.format_number(ora.to_number(t), mask)
              ELSE ora.format_date(ora.to_date(t), mask) END
$$;
CREATE OR REPLACE FUNCTION ora.to_char(d timestamp, mask text, nls text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_char(d, mask) $$;
CREATE OR REPLACE FUNCTION ora.to_char(n numeric, mask text, nls text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_char(n, mask) $$;

-- ---- text ---------------------------------------------------------------------------

-- Oracle's text in SQL holds at most 4000 bytes.
CREATE OR REPLACE FUNCTION ora.too_long() RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long' USING ERRCODE = '54000';
END $$;

-- ||: a null operand counts as empty text; an empty result is null. An operand longer
-- than any text is a large object (CLOB), and so is the result, which may grow. Two and
-- three operands, the usual, have their own functions: a call costs no array, and every
-- step is an expression PL/pgSQL evaluates without a query.
CREATE OR REPLACE FUNCTION ora.concat(VARIADIC parts text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  r text := array_to_string(parts, '');
BEGIN
  IF octet_length(r) > 4000 THEN
    IF NOT EXISTS (SELECT 1 FROM unnest(parts) p WHERE octet_length(p) > 4000) THEN
      RETURN ora.too_long();
    END IF;
  END IF;
  RETURN nullif(r, '');
END $$;
CREATE OR REPLACE FUNCTION ora.concat(a text, b text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  r text := pg_catalog.concat(a, b);
BEGIN
  IF octet_length(r) > 4000 AND greatest(octet_length(a), octet_length(b)) <= 4000 THEN
    RETURN ora.too_long();
  END IF;
  RETURN nullif(r, '');
END $$;
CREATE OR REPLACE FUNCTION ora.concat(a text, b text, c text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  r text := pg_catalog.concat(a, b, c);
BEGIN
  IF octet_length(r) > 4000 AND greatest(octet_length(a), octet_length(b), octet_length(c)) <= 4000 THEN
    RETURN ora.too_long();
  END IF;
  RETURN nullif(r, '');
END $$;

-- SUBSTR: position 0 counts as 1, a negative position counts from the end.
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric, l numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  size bigint := length(s);
  pos bigint := ora.int_of(p);
  len bigint := ora.int_of(l);
BEGIN
  IF s IS NULL OR p IS NULL OR l IS NULL THEN
    RETURN NULL;
  END IF;
  IF pos = 0 THEN
    pos := 1;
  ELSIF pos < 0 THEN
    pos := pos + size + 1;
  END IF;
  IF pos < 1 OR pos > size OR len < 1 THEN
    RETURN NULL;
  END IF;
  RETURN nullif(pg_catalog.substr(s, pos::int, least(len, size)::int), '');
END $$;
CREATE OR REPLACE FUNCTION ora.substr(s text, p numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.substr(s, p, length(s)) $$;
CREATE OR REPLACE FUNCTION ora.substr(n numeric, p numeric, l numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.substr(ora.num_text(n), p, l) $$;
CREATE OR REPLACE FUNCTION ora.substr(n numeric, p numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.substr(ora.num_text(n), p) $$;

-- INSTR(s, sub [, position [, occurrence]]); a negative position searches backwards.
CREATE OR REPLACE FUNCTION ora.instr(s text, sub text, p numeric, occ numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  position bigint := ora.int_of(p);
  occurrence bigint := ora.int_of(occ);
  size bigint := length(s);
  found bigint := -1; -- 0-based, as the SQLite runtime counts
  start bigint;
  k int;
BEGIN
  IF s IS NULL OR sub IS NULL OR p IS NULL OR occ IS NULL THEN
    RETURN NULL;
  END IF;
  IF occurrence < 1 THEN
    RAISE EXCEPTION 'ORA-01428: argument ''%'' is out of range', occurrence USING ERRCODE = '22003';
  END IF;
  IF position = 0 THEN
    RETURN 0;
  END IF;
  start := CASE WHEN position > 0 THEN position - 1 ELSE size + position END;
  FOR n IN 1..least(occurrence, size + 2) LOOP
    IF start < 0 OR start > size THEN
      found := -1;
      EXIT;
    END IF;
    IF position > 0 THEN
      k := strpos(pg_catalog.substr(s, start::int + 1), sub);
      found := CASE WHEN k = 0 THEN -1 ELSE start + k - 1 END;
    ELSE
      found := -1;
      FOR j IN REVERSE least(start, size - length(sub))..0 LOOP
        IF pg_catalog.substr(s, j + 1, length(sub)) = sub THEN
          found := j;
          EXIT;
        END IF;
      END LOOP;
    END IF;
    EXIT WHEN found < 0;
    start := CASE WHEN position > 0 THEN found + 1 ELSE found - 1 END;
  END LOOP;
  IF occurrence > size + 2 THEN
    found := -1;
  END IF;
  RETURN found + 1;
END $$;
CREATE OR REPLACE FUNCTION ora.instr(s text, sub text, p numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.instr(s, sub, p, 1) $$;
CREATE OR REPLACE FUNCTION ora.instr(s text, sub text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.instr(s, sub, 1, 1) $$;

CREATE OR REPLACE FUNCTION ora.pad(s text, w numeric, fill text, right_side boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  width bigint := ora.int_of(w);
  r text;
BEGIN
  IF s IS NULL OR w IS NULL OR fill IS NULL THEN
    RETURN NULL;
  END IF;
  IF width < 1 OR fill = '' THEN
    RETURN NULL;
  END IF;
  IF length(s) >= width THEN
    RETURN nullif(left(s, width::int), '');
  END IF;
  IF width > 4000 THEN
    RETURN ora.too_long();
  END IF;
  r := CASE WHEN right_side THEN pg_catalog.rpad(s, width::int, fill) ELSE pg_catalog.lpad(s, width::int, fill) END;
  IF octet_length(r) > 4000 THEN
    RETURN ora.too_long();
  END IF;
  RETURN r;
END $$;

CREATE OR REPLACE FUNCTION ora.rpad(s text, w numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.pad(s, w, fill, true) $$;
CREATE OR REPLACE FUNCTION ora.lpad(s text, w numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT ora.pad(s, w, fill, false) $$;
CREATE OR REPLACE FUNCTION ora.rpad(n numeric, w numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.pad(ora.num_text(n), w, fill, true) $$;
CREATE OR REPLACE FUNCTION ora.lpad(n numeric, w numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.pad(ora.num_text(n), w, fill, false) $$;

-- GREATEST and LEAST are null when any argument is.
CREATE OR REPLACE FUNCTION ora.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL
              ELSE (SELECT max(x) FROM unnest(v) x) END
$$;
CREATE OR REPLACE FUNCTION ora.least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN array_position(v, NULL) IS NOT NULL THEN NULL
              ELSE (SELECT min(x) FROM unnest(v) x) END
$$;

-- ---- numbers and dates met by a text -------------------------------------------------

-- Where a text is expected Oracle shows a number or a date as TO_CHAR does (UPPER(n),
-- n LIKE '1%', d LIKE '15/12%'); where one is compared with a text it reads the text as
-- TO_NUMBER or TO_DATE does (n = '1' is a number comparison, n = 'x' ORA-01722). These
-- overloads and operators, found through the session's search_path, stand where the
-- server would refuse the types or read the text by its own input rules; the translator
-- writes a literal compared with a value as text, so that they are the ones chosen. Those
-- that compare are inlined, so a column compared with a converted literal keeps its index.
CREATE OR REPLACE FUNCTION ora.upper(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.upper(ora.num_text(n)) $$;
CREATE OR REPLACE FUNCTION ora.upper(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.upper(ora.to_char(d)) $$;
CREATE OR REPLACE FUNCTION ora.lower(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.lower(ora.num_text(n)) $$;
CREATE OR REPLACE FUNCTION ora.lower(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.lower(ora.to_char(d)) $$;

-- LENGTH counts the characters of the text: LENGTH(0.5) is 2, LENGTH(d) 10.
CREATE OR REPLACE FUNCTION ora.length(n numeric) RETURNS integer
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.length(ora.num_text(n)) $$;
CREATE OR REPLACE FUNCTION ora.length(d timestamp) RETURNS integer
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT pg_catalog.length(ora.to_char(d)) $$;

-- LIKE: the pattern arrives as like_escape made it (the translator writes ESCAPE '').
CREATE OR REPLACE FUNCTION ora.number_like(n numeric, p text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.num_text(n) OPERATOR(pg_catalog.~~) p $$;
CREATE OR REPLACE FUNCTION ora.number_not_like(n numeric, p text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.num_text(n) OPERATOR(pg_catalog.!~~) p $$;
CREATE OR REPLACE FUNCTION ora.date_like(d timestamp, p text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_char(d) OPERATOR(pg_catalog.~~) p $$;
CREATE OR REPLACE FUNCTION ora.date_not_like(d timestamp, p text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT ora.to_char(d) OPERATOR(pg_catalog.!~~) p $$;

-- value op text and text op value for = <> < <= > >=: ora.number_eq_text(v, t),
-- ora.text_eq_number(t, v), ora.date_lt_text(v, t) …, and the LIKE operators.
CREATE OR REPLACE FUNCTION ora.create_operator(op text, l text, r text, fn text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator p JOIN pg_namespace s ON s.oid = p.oprnamespace
                 WHERE s.nspname = 'ora' AND p.oprname = op
                   AND p.oprleft = l::regtype AND p.oprright = r::regtype) THEN
    EXECUTE format('CREATE OPERATOR ora.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %s)', op, l, r, fn);
  END IF;
END $$;

DO $do$
DECLARE
  ty record;
  cmp record;
BEGIN
  FOR ty IN SELECT * FROM (VALUES ('number', 'numeric', 'ora.to_number(t)', 'IMMUTABLE'),
                                  ('date', 'timestamp', 'ora.to_date(t)', 'STABLE'))
                          AS v(tag, sqltype, reads, volatility) LOOP
    FOR cmp IN SELECT * FROM (VALUES ('=', 'eq'), ('<>', 'ne'), ('<', 'lt'), ('<=', 'le'),
                                     ('>', 'gt'), ('>=', 'ge')) AS v(op, tag) LOOP
      EXECUTE format('CREATE OR REPLACE FUNCTION ora.%1$s_%2$s_text(v %3$s, t text) RETURNS boolean '
                     'LANGUAGE sql %4$s PARALLEL SAFE AS $f$ SELECT v OPERATOR(pg_catalog.%5$s) %6$s $f$',
                     ty.tag, cmp.tag, ty.sqltype, ty.volatility, cmp.op, ty.reads);
      EXECUTE format('CREATE OR REPLACE FUNCTION ora.text_%2$s_%1$s(t text, v %3$s) RETURNS boolean '
                     'LANGUAGE sql %4$s PARALLEL SAFE AS $f$ SELECT %6$s OPERATOR(pg_catalog.%5$s) v $f$',
                     ty.tag, cmp.tag, ty.sqltype, ty.volatility, cmp.op, ty.reads);
      PERFORM ora.create_operator(cmp.op, ty.sqltype, 'text', format('ora.%s_%s_text', ty.tag, cmp.tag));
      PERFORM ora.create_operator(cmp.op, 'text', ty.sqltype, format('ora.text_%s_%s', cmp.tag, ty.tag));
    END LOOP;
  END LOOP;
  PERFORM ora.create_operator('~~', 'numeric', 'text', 'ora.number_like');
  PERFORM ora.create_operator('!~~', 'numeric', 'text', 'ora.number_not_like');
  PERFORM ora.create_operator('~~', 'timestamp', 'text', 'ora.date_like');
  PERFORM ora.create_operator('!~~', 'timestamp', 'text', 'ora.date_not_like');
END $do$;
