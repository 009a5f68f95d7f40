"""Walks through accessible subtrees: texts, roles and buttons."""


def label_texts(accessible):
    texts = []
    for child in accessible:
        if child is None:
            continue
        if child.getRoleName() == "label":
            texts.append(child.queryText().getText(0, -1))
        texts += label_texts(child)
    return texts


def descendant_roles(accessible):
    roles = set()
    for child in accessible:
        if child is not None:
            roles.add(child.getRoleName())
            roles |= descendant_roles(child)
    return roles


def find_button(accessible, names):
    for child in accessible:
        if child is None:
            continue
        if child.getRoleName() == "push button" and child.name in names:
            return child
        found = find_button(child, names)
        if found is not None:
            return found
    return None


def iter_buttons(node):
    for child in node:
        if child is None:
            continue
        if child.getRoleName() == "push button":
            yield child
        yield from iter_buttons(child)
