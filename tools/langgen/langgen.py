#!/usr/bin/env python3
"""Builds data/Language/<Name>.xml from the text sources in texts/<Name>.txt.

Run from anywhere:  python3 tools/langgen/langgen.py
Checks before writing: every language has exactly the keys of English, the
same placeholders (%1 ... %9) in every text, the same number of memo lines,
and no empty text.  Nothing is written when a check fails.

Sources of one language: texts/<Name>.txt and texts/<area>/<Name>.txt (one folder per
screen area, read in name order).

Source format (UTF-8, one entry per line, '#' starts a comment line):
  [Font]                 FontName = ..., CharSet = <Windows character set number>
  [Messages]             KEY = text                 ("@@@" is a line break)
  [Form <FormName>]      Component.Property = text
                         memoName.Lines = line || line || ...   (memo lines)
                         ListName.Grid = cell || cell || ...    (a grid's label list:
                                          element ListName of Line children, read by
                                          FillGridTexts two cells a row)
  [Tags]                 <Tag>/<ItemName> = text
  [TagControls]          <Tag> = Form.control      (English only: which control
                                                    carries the Tag)
  [Catalog <Table>]      FieldKey = text
                         FieldKey = entry || entry || ...       (list texts)
  [Terms]                English text = translation   (not in English.txt)

The catalogue tables UnitCategory, ModelMaster, CommonValue and ModelDetail are built
from the unit tables' SQL in data/sql: short unit names from the UnitName_<language>
columns, long unit names, screen names, parameter names and item names from the
English texts there, translated through [Terms].
"""
import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "data", "Language")

LANGUAGES = ["English", "Japanese", "Chinese", "German", "Italian", "Korean",
             "French", "Spanish", "Portuguese", "Russia", "ChineseTraditional"]

PLACEHOLDER = re.compile(r"%([1-9])")
LIST_SEP = "||"


class SourceError(Exception):
    pass


def tag_group(tag):
    """Group element of a component Tag, as the reader looks it up."""
    if tag <= 29:
        return 30
    for low, high, group in ((30, 59, 60), (60, 89, 90), (90, 119, 120), (120, 199, 150)):
        if low <= tag <= high:
            return group
    if 200 <= tag <= 699 or 800 <= tag <= 1499:
        return tag // 100 * 100
    if 10000 <= tag <= 10499:
        return 1000
    if 11000 <= tag <= 11499:
        return 1100
    raise SourceError("Tag %d has no group" % tag)


def read_source(path):
    """Returns {section: {key: value}} with sections and keys in file order."""
    sections = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n").strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1].strip()
                if current in sections:
                    raise SourceError("%s:%d: section [%s] twice" % (path, number, current))
                sections[current] = {}
                continue
            if current is None or "=" not in line:
                raise SourceError("%s:%d: entry outside a section or without '='" % (path, number))
            key, value = line.split("=", 1)
            key, value = key.strip(), value.strip()
            if key in sections[current]:
                raise SourceError("%s:%d: key %s twice in [%s]" % (path, number, key, current))
            if not value:
                raise SourceError("%s:%d: empty text for %s" % (path, number, key))
            sections[current][key] = value
    return sections


def read_sources(name):
    """texts/<name>.txt, then texts/<area>/<name>.txt of every area folder in name order;
    a section may continue in a later file, a key may not repeat."""
    merged = read_source(os.path.join(HERE, "texts", name + ".txt"))
    base = os.path.join(HERE, "texts")
    for area in sorted(os.listdir(base)):
        path = os.path.join(base, area, name + ".txt")
        if not os.path.isdir(os.path.join(base, area)) or not os.path.exists(path):
            continue
        for section, entries in read_source(path).items():
            target = merged.setdefault(section, {})
            for key, value in entries.items():
                if key in target:
                    raise SourceError("%s: key %s of [%s] already defined" % (path, key, section))
                target[key] = value
    return merged


def split_list(value):
    return [part.strip() for part in value.split(LIST_SEP)]


SQL_DIR = os.path.join(ROOT, "data", "sql")
GENERATED_TABLES = ("UnitCategory", "ModelMaster", "CommonValue", "ModelDetail")


def sql_rows(path, table):
    """Rows of every INSERT INTO <table> (...) VALUES ... ; as dicts of column -> value."""
    text = open(path, encoding="utf-8").read()
    rows = []
    for m in re.finditer(r"INSERT INTO\s+%s\s*\(([^)]*)\)\s*VALUES" % re.escape(table), text):
        columns = [c.strip() for c in m.group(1).split(",")]
        pos = m.end()
        while True:
            while pos < len(text) and text[pos] in " \t\r\n,":
                pos += 1
            if pos >= len(text) or text[pos] != "(":
                break
            pos += 1
            values = []
            while True:
                while text[pos] in " \t\r\n":
                    pos += 1
                if text[pos] == "'":
                    pos += 1
                    value = ""
                    while True:
                        if text[pos] == "'" and text[pos + 1:pos + 2] == "'":
                            value += "'"
                            pos += 2
                        elif text[pos] == "'":
                            pos += 1
                            break
                        else:
                            value += text[pos]
                            pos += 1
                else:
                    end = pos
                    while text[end] not in ",)":
                        end += 1
                    value = text[pos:end].strip()
                    pos = end
                values.append(value)
                while text[pos] in " \t\r\n":
                    pos += 1
                if text[pos] == ",":
                    pos += 1
                    continue
                if text[pos] == ")":
                    pos += 1
                    break
                raise SourceError("%s: cannot read a row of %s" % (path, table))
            if len(values) != len(columns):
                raise SourceError("%s: a row of %s has %d values for %d columns"
                                  % (path, table, len(values), len(columns)))
            rows.append(dict(zip(columns, values)))
    if not rows:
        raise SourceError("%s: no rows of %s" % (path, table))
    return rows


def unit_table_texts():
    """English texts of the generated tables: {table: [(key, english, short_names_or_None)]}."""
    cat = os.path.join(SQL_DIR, "310_units_categories.sql")
    para = os.path.join(SQL_DIR, "320_units_parainfo.sql")
    values = os.path.join(SQL_DIR, "330_units_values.sql")
    schemes = os.path.join(SQL_DIR, "340_units_schemes.sql")
    tables = {t: [] for t in GENERATED_TABLES}
    for r in sql_rows(cat, "UnitCategory"):
        key = r["UnitCategoryId"] + r["SubUnitCategoryId"]
        shorts = {name: r.get("UnitName_" + name, r["UnitName"]) or r["UnitName"] for name in LANGUAGES}
        tables["UnitCategory"].append(("UnitName" + key, None, shorts))
        tables["UnitCategory"].append(("UnitNameExt" + key, r["UnitNameExt"], None))
    for r in sql_rows(schemes, "ModelMaster"):
        tables["ModelMaster"].append(("ModelName" + r["ModelID"], r["ModelName"], None))
    # Parameter names stand in the comment line above each parameter's rows.
    names = dict(re.findall(r"^-- (\d+) (.+?)\s*$", open(para, encoding="utf-8").read(), re.M))
    for r in sql_rows(values, "CommonValueDis"):
        if r["ParaID"] not in names:
            raise SourceError("%s: parameter %s has no name comment" % (para, r["ParaID"]))
        tables["CommonValue"].append(("ParaDisName" + r["ParaID"], names[r["ParaID"]], None))
    for r in sql_rows(schemes, "ModelDetail"):
        tables["ModelDetail"].append(("ItemName" + r["ModelID"] + r["ItemID"], r["ItemName"], None))
    for table, entries in tables.items():
        seen = {}
        for key, english, shorts in entries:
            if key in seen and seen[key] != (english, shorts):
                raise SourceError("%s: key %s stands for two texts" % (table, key))
            seen[key] = (english, shorts)
        tables[table] = [(k, e, s) for k, (e, s) in seen.items()]
    return tables


def add_unit_tables(name, source, tables):
    """Adds the generated catalogue sections to a language source."""
    terms = source.get("Terms", {})
    missing = []
    for table, entries in tables.items():
        section = "Catalog " + table
        if section in source:
            raise SourceError("%s: [%s] is built from the unit tables; remove it" % (name, section))
        texts = {}
        for key, english, shorts in entries:
            if shorts is not None:
                texts[key] = shorts[name]
            elif name == "English":
                texts[key] = english
            elif english in terms:
                texts[key] = terms[english]
            else:
                missing.append(english)
        source[section] = texts
    if missing:
        raise SourceError("%s: [Terms] lacks %s" % (name, "; ".join(sorted(set(missing)))))
    if name != "English":
        used = {e for entries in tables.values() for _, e, _ in entries}
        unused = [t for t in terms if t not in used]
        if unused:
            raise SourceError("%s: [Terms] has unused %s" % (name, "; ".join(unused)))


def check_against_english(name, source, english):
    problems = []
    mine = {s: v for s, v in source.items() if s not in ("TagControls", "Terms")}
    ref = {s: v for s, v in english.items() if s not in ("TagControls", "Terms")}
    if list(mine) != list(ref):
        problems.append("sections differ from English: %s" % sorted(set(mine) ^ set(ref)))
    for section, entries in ref.items():
        other = mine.get(section, {})
        missing = [k for k in entries if k not in other]
        extra = [k for k in other if k not in entries]
        if missing:
            problems.append("[%s] lacks %s" % (section, ", ".join(missing)))
        if extra:
            problems.append("[%s] has extra %s" % (section, ", ".join(extra)))
        if section == "Font":
            continue
        for key, text in entries.items():
            if key not in other:
                continue
            if set(PLACEHOLDER.findall(text)) != set(PLACEHOLDER.findall(other[key])):
                problems.append("[%s] %s: placeholders differ" % (section, key))
            if (LIST_SEP in text or key.endswith(".Lines")) and \
                    len(split_list(text)) != len(split_list(other[key])):
                problems.append("[%s] %s: number of lines differs" % (section, key))
    if problems:
        raise SourceError("%s: %s" % (name, "; ".join(problems)))


HEADER = """<!--
  Crv language file: {name}.
  Generated by tools/langgen/langgen.py from tools/langgen/texts/{name}.txt and the unit
  tables in data/sql; edit those and run the generator again. Every language file has exactly
  the keys of English.xml.

  The document element holds three sections, found by position:
    0  forms: one element per form with Item elements (ItemName = component.property,
       value = text), and the groups ComponentNN whose Items carry ParaId (the component
       Tag), ItemName and value; the attribute Control names the control that carries the Tag.
       The section's FontName and CharSet are the font and Windows character set of the language.
    1  messages: one element per message key; its Line children are the lines of the text.
    2  catalogue: one element per table; its children are named field + key
       (Name1C01, UnitName61, SeriesName101...); a list text has one Line child per entry.

  Message values: a message that takes values marks them %1, %2 ... (filled in order by the
  caller); "@@@" inside a text stands for a line break.
-->
"""


def attr(value):
    return quoteattr(value)


def build_xml(name, source, tag_controls):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', HEADER.format(name=name).rstrip("\n"),
           "<LanguageFile>"]
    font = source["Font"]
    out.append('  <Forms FontName=%s CharSet=%s>' % (attr(font["FontName"]), attr(font["CharSet"])))
    for section, entries in source.items():
        if not section.startswith("Form "):
            continue
        form = section[5:].strip()
        out.append("    <%s>" % form)
        for key, text in entries.items():
            if key.endswith(".Grid"):
                name = key[:-len(".Grid")]
                lines = "".join("<Line>%s</Line>" % escape(l) for l in split_list(text))
                out.append("      <%s>%s</%s>" % (name, lines, name))
            elif key.endswith(".Lines"):
                memo = key[:-len(".Lines")]
                lines = split_list(text)
                out.append('      <Item ItemName=%s value=%s/>' % (attr(memo + ".Lines.Count"), attr(str(len(lines)))))
                for i, line in enumerate(lines):
                    out.append('      <Item ItemName=%s value=%s/>' % (attr("%s.Lines.Strings[%d]" % (memo, i)), attr(line)))
            else:
                out.append('      <Item ItemName=%s value=%s/>' % (attr(key), attr(text)))
        out.append("    </%s>" % form)
    groups = {}
    for key, text in source.get("Tags", {}).items():
        tag_text, item = key.split("/", 1)
        tag = int(tag_text)
        groups.setdefault(tag_group(tag), []).append((tag, item, text))
    for group in sorted(groups):
        out.append("    <Component%d>" % group)
        for tag, item, text in groups[group]:
            control = tag_controls.get(str(tag))
            if control is None:
                raise SourceError("Tag %d has no entry in [TagControls]" % tag)
            out.append('      <Item ParaId=%s ItemName=%s value=%s Control=%s/>'
                       % (attr(str(tag)), attr(item), attr(text), attr(control)))
        out.append("    </Component%d>" % group)
    out.append("  </Forms>")
    out.append("  <Messages>")
    for key, text in source["Messages"].items():
        out.append("    <%s><Line>%s</Line></%s>" % (key, escape(text), key))
    out.append("  </Messages>")
    out.append("  <Catalog>")
    for section, entries in source.items():
        if not section.startswith("Catalog "):
            continue
        table = section[8:].strip()
        out.append("    <%s>" % table)
        for key, text in entries.items():
            if LIST_SEP in text:
                lines = "".join("<Line>%s</Line>" % escape(l) for l in split_list(text))
                out.append("      <%s>%s</%s>" % (key, lines, key))
            else:
                out.append("      <%s>%s</%s>" % (key, escape(text), key))
        out.append("    </%s>" % table)
    out.append("  </Catalog>")
    out.append("</LanguageFile>")
    return "\n".join(out) + "\n"


def main(argv):
    names = [n for n in LANGUAGES if os.path.exists(os.path.join(HERE, "texts", n + ".txt"))]
    if "English" not in names:
        raise SourceError("missing source texts/English.txt")
    missing = [n for n in LANGUAGES if n not in names]
    if missing:
        print("langgen: no source yet for %s" % ", ".join(missing), file=sys.stderr)
    sources = {}
    for name in names:
        sources[name] = read_sources(name)
    tables = unit_table_texts()
    for name in names:
        add_unit_tables(name, sources[name], tables)
    english = sources["English"]
    tag_controls = english.get("TagControls", {})
    for name in names:
        check_against_english(name, sources[name], english)
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in names:
        text = build_xml(name, sources[name], tag_controls)
        target = os.path.join(OUT_DIR, name + ".xml")
        tmp = target + ".tmp"
        with open(tmp, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        os.replace(tmp, target)
    print("wrote %d language files, %d messages each" % (len(names), len(english["Messages"])))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except SourceError as e:
        print("langgen: %s" % e, file=sys.stderr)
        sys.exit(1)
