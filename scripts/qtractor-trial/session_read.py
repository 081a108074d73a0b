"""Reads what Qtractor saved about the trial's plug-in from a session file (.qtr).

  session_read.py FILE plugin      -> "<label> activated=<0|1> params=<n>: <name>=<value>, ..."
  session_read.py FILE param NAME  -> the plain value Qtractor holds for that parameter

Exits 1 when the session has no CLAP plug-in labelled Tallowin (or no such parameter).
"""
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
plugin = next((p for p in root.iter("plugin")
               if p.get("type") == "CLAP" and p.findtext("label") == "Tallowin"), None)
if plugin is None:
    sys.exit(1)
params = sorted(((int(p.get("index")), p.get("name"), p.text) for p in plugin.iter("param")))
if sys.argv[2] == "plugin":
    listed = ", ".join(f"{name}={value}" for _, name, value in params)
    print(f"{plugin.findtext('label')} activated={plugin.findtext('activated')} "
          f"params={len(params)}: {listed}")
else:
    value = next((value for _, name, value in params if name == sys.argv[3]), None)
    if value is None:
        sys.exit(1)
    print(value)
