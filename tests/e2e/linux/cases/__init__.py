"""The end-to-end cases of the Linux program, one module per subject: each
case_NAME function is one case, run by driver.py NAME and listed in
../cases.txt."""
