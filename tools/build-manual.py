#!/usr/bin/python3
"""Builds the user manual: every docs/manual/*.md page into an HTML page of the same
name, links between pages pointing at the HTML, with the screenshots copied beside.
Usage: build-manual.py SOURCE_DIR OUT_DIR"""
import pathlib
import re
import shutil
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title} - Pelora manual</title>
<style>
body {{ font-family: sans-serif; max-width: 60em; margin: 0 auto; padding: 1em 2em;
       line-height: 1.45; color: #222; }}
nav {{ border-bottom: 1px solid #ccc; padding-bottom: 0.5em; margin-bottom: 1em; }}
nav a {{ margin-right: 1em; }}
img {{ max-width: 100%; border: 1px solid #ccc; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }}
code, kbd {{ background: #f3f3f3; padding: 0 0.2em; }}
</style>
</head>
<body>
<nav>{nav}</nav>
{body}
</body>
</html>
"""


def title_of(text, fallback):
    m = re.search(r"^# (.+)$", text, re.M)
    return m.group(1).strip() if m else fallback


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    index = source / "index.md"
    if not index.is_file():
        sys.exit(f"build-manual: {source}: no index.md")
    # The pages in the order the index names them, then any it does not name.
    named = re.findall(r"\]\(([\w-]+)\.md\)", index.read_text(encoding="utf-8"))
    order = {stem: k for k, stem in enumerate(["index"] + named)}
    pages = sorted(source.glob("*.md"), key=lambda p: (order.get(p.stem, len(order)), p.name))
    out.mkdir(parents=True, exist_ok=True)
    texts = {p: p.read_text(encoding="utf-8") for p in pages}
    nav = " ".join(f'<a href="{p.stem}.html">{title_of(texts[p], p.stem)}</a>' for p in pages)
    for p in pages:
        # Links to other pages name their Markdown source; the reader gets the HTML.
        text = re.sub(r"\]\(([\w-]+)\.md(#[\w-]+)?\)", r"](\1.html\2)", texts[p])
        body = markdown.markdown(text, extensions=["tables", "toc", "fenced_code"],
                                 output_format="html")
        html = PAGE.format(title=title_of(texts[p], p.stem), nav=nav, body=body)
        for img in re.findall(r'<img [^>]*src="([^"]+)"', body):
            if not (source / img).is_file():
                sys.exit(f"build-manual: {p}: the image {img} is missing")
        target = out / (p.stem + ".html")
        temporary = target.with_suffix(".html.tmp")
        temporary.write_text(html, encoding="utf-8")
        temporary.replace(target)
    images = source / "images"
    if images.is_dir():
        shutil.copytree(images, out / "images", dirs_exist_ok=True)


if __name__ == "__main__":
    main()
